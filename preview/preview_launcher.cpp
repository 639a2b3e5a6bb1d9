#include "preview/preview_launcher.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

#include "preview/preview_window.h"

namespace kanbelogen {

QString PreviewTitle(std::string_view script, const QString& motionName) {
  const std::string_view firstLine = script.substr(0, script.find("\r\n"));
  if (firstLine.size() < 2 || firstLine.front() != ';') return motionName;
  return QString::fromUtf8(firstLine.data() + 1, static_cast<qsizetype>(firstLine.size() - 1));
}

PreviewLauncher::PreviewLauncher(QWidget* owner) : QObject(owner) {
  action_ = new QAction(QStringLiteral("モーションのプレビュー"), this);
  action_->setObjectName(QStringLiteral("actPreview"));
  action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  action_->setShortcutContext(Qt::WindowShortcut);
  owner->addAction(action_);
  connect(action_, &QAction::triggered, this, &PreviewLauncher::Open);
}

PreviewLauncher::~PreviewLauncher() {
  if (window_) delete window_.data();
}

PreviewWindow* PreviewLauncher::window() const {
  return window_.data();
}

void PreviewLauncher::AddToMenu(QMenu& menu) const {
  menu.addSeparator();
  menu.addAction(action_);
}

void PreviewLauncher::AddToContextMenuOf(QPlainTextEdit& box) {
  box.setContextMenuPolicy(Qt::CustomContextMenu);
  QPlainTextEdit* target = &box;
  connect(target, &QWidget::customContextMenuRequested, this, [this, target](const QPoint& at) {
    const std::unique_ptr<QMenu> menu(target->createStandardContextMenu(at));
    AddToMenu(*menu);
    menu->exec(target->viewport()->mapToGlobal(at));
  });
}

void PreviewLauncher::Remember(const ConversionResult& result, const QString& title) {
  MotionPreview preview = BuildMotionPreview(result);
  if (preview.steps.empty()) return;
  preview_ = std::move(preview);
  title_ = title;
  if (window_) window_->ShowPreview(preview_, title_);
}

void PreviewLauncher::Open() {
  if (!window_) {
    // Its own top-level window (no parent), so it never blocks or hides the main window; it
    // goes away with the launcher, which the main window owns.
    window_ = new PreviewWindow(nullptr);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    window_->ShowPreview(preview_, title_);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace kanbelogen
