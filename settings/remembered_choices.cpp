#include "settings/remembered_choices.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>

namespace kanbelogen {
namespace {

/// A folder's path as one settings key: every byte but letters and digits percent-encoded, so
/// that "/" does not open groups and names that are not UTF-8 keep their bytes.
QString FolderKey(const std::string& folder) {
  const QByteArray bytes(folder.data(), static_cast<qsizetype>(folder.size()));
  return QString::fromLatin1(bytes.toPercentEncoding(QByteArray(), QByteArray("-._~")));
}

QString FolderGroup(const QString& group, const QString& folderKey) {
  return group + QStringLiteral("/folders/") + folderKey;
}

QString LastGroup(const QString& group) {
  return group + QStringLiteral("/last");
}

QString RecentKey(const QString& group) {
  return group + QStringLiteral("/recent");
}

}  // namespace

RememberedChoices::RememberedChoices(QSettings* settings) : settings_(settings) {
  if (settings_ == nullptr) {
    own_ = std::make_unique<QSettings>(QStringLiteral("Kanbelogen"), QStringLiteral("Kanbelogen"));
    settings_ = own_.get();
  }
}

RememberedChoices::~RememberedChoices() = default;

QString RememberedChoices::Value(const QString& group, const std::string& folder,
                                 const QString& key, const QString& fallback) const {
  const QString own = FolderGroup(group, FolderKey(folder)) + QLatin1Char('/') + key;
  if (settings_->contains(own)) return settings_->value(own).toString();
  return settings_->value(LastGroup(group) + QLatin1Char('/') + key, fallback).toString();
}

void RememberedChoices::Remember(const QString& group, const std::string& folder,
                                 const std::map<QString, QString>& choices) {
  const QString folderKey = FolderKey(folder);
  for (const QString& prefix : {FolderGroup(group, folderKey), LastGroup(group)}) {
    for (const auto& [key, value] : choices)
      settings_->setValue(prefix + QLatin1Char('/') + key, value);
  }
  // The folder goes first in the list of recent ones; the oldest beyond the limit are forgotten.
  QStringList recent = settings_->value(RecentKey(group)).toStringList();
  recent.removeAll(folderKey);
  recent.prepend(folderKey);
  while (recent.size() > kFoldersKept) settings_->remove(FolderGroup(group, recent.takeLast()));
  settings_->setValue(RecentKey(group), recent);
  settings_->sync();
}

}  // namespace kanbelogen
