#pragma once

#include <QString>
#include <map>
#include <memory>
#include <string>

class QSettings;

namespace kanbelogen {

/// Choices the user made in a dialog or a window, remembered in the user's settings of the
/// program (QSettings' "Kanbelogen" settings: ~/.config/Kanbelogen/Kanbelogen.conf on Linux),
/// never in a robot folder. Each set of choices (a group, such as "sketch") is kept for each
/// robot folder, and the last one made for any folder stands in for a folder that has none of
/// its own yet. The folders of the last kFoldersKept sets of a group are kept; older ones are
/// forgotten.
class RememberedChoices {
 public:
  /// How many robot folders a group keeps choices for.
  static constexpr int kFoldersKept = 50;

  /// Keeps the choices in settings, which must outlive this; the program's own user settings
  /// when none are given.
  explicit RememberedChoices(QSettings* settings = nullptr);
  ~RememberedChoices();
  RememberedChoices(const RememberedChoices&) = delete;
  RememberedChoices& operator=(const RememberedChoices&) = delete;

  /// The choice key of group for folder (a robot folder's path, UTF-8; empty for none): the
  /// folder's own, else the last made for any folder, else fallback.
  QString Value(const QString& group, const std::string& folder, const QString& key,
                const QString& fallback = QString()) const;

  /// Remembers choices (key to value) in group for folder, and as the last made for any folder,
  /// and writes them out at once.
  void Remember(const QString& group, const std::string& folder,
                const std::map<QString, QString>& choices);

 private:
  std::unique_ptr<QSettings> own_;
  QSettings* settings_ = nullptr;
};

}  // namespace kanbelogen
