#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace bw::platform {

// The user's default applications file, $XDG_CONFIG_HOME/mimeapps.list (~/.config/mimeapps.list
// when the variable is unset or relative).
QString userMimeAppsPath();

// The lines of a mimeapps.list. Only entries of [Default Applications] are read or changed;
// every other line (comments, other sections, lines it does not understand) is written back
// byte for byte where it stood.
class MimeAppsList {
public:
    static MimeAppsList fromText(const QByteArray& text);
    // The file at path: nothing there reads as an empty list. nullopt (with `error`) when the
    // path holds something that is not a regular file or cannot be read, which must then not be
    // replaced.
    static std::optional<MimeAppsList> load(const QString& path, QString* error = nullptr);

    QByteArray text() const;
    // Replaces the file atomically.
    bool save(const QString& path, QString* error = nullptr) const;

    // The desktop ids ("x.desktop") named as the type's default, first choice first.
    QStringList defaults(const QString& mimeType) const;
    // Names the ids as the type's default ("a.desktop;b.desktop;"); an empty list removes the
    // type's entry.
    void setDefaults(const QString& mimeType, const QStringList& desktopIds);

private:
    QList<QByteArray> m_lines;
    bool m_endsWithNewline = true;
};

} // namespace bw::platform
