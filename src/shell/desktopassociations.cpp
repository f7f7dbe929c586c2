#include "shell/desktopassociations.h"

#include "core/cregistry.h"
#include "core/mediaformats.h"
#include "platform/mimeapps.h"
#include "shell/program.h"

#include <QMap>
#include <utility>
#include <vector>

namespace bw::shell {

namespace {

// Each type's default before the program took it, one value per type ("" when the user had
// none), and the extensions that hold their types, so that giving back one of two extensions of
// a type (.mpg, .mpe) leaves the type with the program while the other still holds it.
constexpr auto kKeptKey = "Software\\Brindlewaves\\MimeDefaults";
constexpr auto kTakenKey = "Software\\Brindlewaves\\MimeDefaults\\Extensions";

core::cRegistry registryAt(Program& program, const char* key) {
    core::cRegistry registry(program.registryStore());
    registry.setClassKey(core::cRegistry::HKEY_CURRENT_USER);
    registry.setSectionKey(QString::fromLatin1(key));
    registry.setValueType(core::cRegistry::REG_SZ);
    return registry;
}

bool containsName(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

QString ProgramDesktopId() {
    return QStringLiteral(BW_APP_ID ".desktop");
}

QStringList MimeTypesOfExtension(const QString& ext) {
    const QString lower = ext.toLower();
    if (!lower.startsWith(QLatin1Char('.')))
        return {};
    const core::MediaFormat* format = core::FindMediaFormat(QStringView(lower).mid(1));
    return format ? QString::fromLatin1(format->mimeTypes).split(u' ', Qt::SkipEmptyParts)
                  : QStringList();
}

bool MirrorAssociations(Program& program, const QStringList& exts, bool take, QString* error) {
    const QString path = platform::userMimeAppsPath();
    auto list = platform::MimeAppsList::load(path, error);
    if (!list)
        return false;
    const QByteArray before = list->text();

    // What the settings keep, as it will be once every extension of the batch is done: each
    // extension sees those done before it, as if each had been ticked on its own.
    core::cRegistry kept = registryAt(program, kKeptKey);
    core::cRegistry taken = registryAt(program, kTakenKey);
    QMap<QString, QString> keptNow, takenNow; // by lower-case name
    for (const QString& type : kept.EnumerateValues()) {
        kept.setValueKey(type);
        keptNow.insert(type.toLower(), kept.Value());
    }
    for (const QString& other : taken.EnumerateValues()) {
        taken.setValueKey(other);
        takenNow.insert(other.toLower(), taken.Value());
    }
    const QMap<QString, QString> keptBefore = keptNow, takenBefore = takenNow;

    const QString ours = ProgramDesktopId();
    for (const QString& ext : exts) {
        const QString extension = ext.toLower();
        const QStringList types = MimeTypesOfExtension(extension);
        if (types.isEmpty())
            continue;
        QStringList heldElsewhere;
        for (auto it = takenNow.cbegin(); it != takenNow.cend(); ++it) {
            if (it.key() != extension)
                heldElsewhere += MimeTypesOfExtension(it.key());
        }
        for (const QString& type : types) {
            QStringList current = list->defaults(type);
            if (take) {
                current.removeAll(ours);
                // The previous choices stay behind ours: the desktop falls back on them should
                // the program go.
                list->setDefaults(type, QStringList{ours} + current);
                if (!keptNow.contains(type.toLower()))
                    keptNow.insert(type.toLower(), current.join(u';'));
                continue;
            }
            if (containsName(heldElsewhere, type))
                continue;
            const QStringList previous =
                keptNow.take(type.toLower()).split(u';', Qt::SkipEmptyParts);
            // A choice the user made after the program took the type is theirs to keep.
            if (!previous.isEmpty() && current.value(0) == ours) {
                list->setDefaults(type, previous);
            } else {
                current.removeAll(ours);
                list->setDefaults(type, current);
            }
        }
        if (take)
            takenNow.insert(extension, types.join(u';'));
        else
            takenNow.remove(extension);
    }

    // The desktop's list is written once for the whole batch; the settings follow only when it
    // was written.
    if (list->text() != before && !list->save(path, error))
        return false;
    auto store = [](core::cRegistry& registry, const QMap<QString, QString>& was,
                    const QMap<QString, QString>& now) {
        for (auto it = was.cbegin(); it != was.cend(); ++it) {
            if (!now.contains(it.key())) {
                registry.setValueKey(it.key());
                registry.DeleteValue();
            }
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (was.value(it.key(), QStringLiteral("\n")) != it.value()) {
                registry.setValueKey(it.key());
                registry.setValue(it.value());
            }
        }
    };
    store(kept, keptBefore, keptNow);
    store(taken, takenBefore, takenNow);
    return true;
}

} // namespace bw::shell
