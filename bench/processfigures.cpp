/*
 * Reads another process's figures from its /proc files by pid: resident memory from status and
 * smaps, processor time from stat, threads from status and descriptors from the fd folder. Each
 * reader opens its file afresh, so a figure is a snapshot taken at the call. Memory growth is
 * found by taking two residentByMapping maps, for example through resident, before and after some
 * work, then passing both to largestGrowth. Readers that return a number give -1 when the process
 * is gone or unreadable; the memory readers leave their fields at their defaults.
 */
#include "processfigures.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bw::bench::process {

MappingKiB residentByMapping(qint64 pid) {
    MappingKiB kib;
    QFile f(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return kib;
    QByteArray name;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A mapping's first line starts with its address range, which holds a '-'.
        if (!fields.isEmpty() && fields[0].contains('-') && !fields[0].endsWith(':')) {
            // The name is the text after the pathname's last '/'. For "[heap]", lastIndexOf gives
            // -1, so mid(0) keeps the whole text. Several mappings of one library add up under one
            // key.
            name = fields.size() > 5 ? fields[5].mid(fields[5].lastIndexOf('/') + 1)
                                     : QByteArrayLiteral("[anonymous]");
        } else if (fields.size() >= 2 && fields[0] == "Rss:") {
            kib[name] += fields[1].toDouble();
        }
    }
    return kib;
}

Resident resident(qint64 pid) {
    Resident r;
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        bool ok = false;
        const double v = line.mid(colon + 1).trimmed().split(' ').value(0).toDouble(&ok);
        if (ok && name == "VmRSS")
            r.totalKiB = v;
        else if (ok && name == "RssAnon")
            r.anonKiB = v;
    }
    r.byMapping = residentByMapping(pid);
    return r;
}

double megabytes(double kib) {
    return kib * 1024.0 / 1e6;
}

// Mappings found only in `from` are left out. Because the list is sorted largest first, the loop
// stops at the first growth that is not positive.
QString largestGrowth(const MappingKiB& from, const MappingKiB& to, int count) {
    std::vector<std::pair<double, QByteArray>> grown;
    for (const auto& [name, kib] : to) {
        const auto before = from.find(name);
        grown.emplace_back(kib - (before == from.end() ? 0.0 : before->second), name);
    }
    std::sort(grown.rbegin(), grown.rend());
    QStringList parts;
    for (int i = 0; i < count && i < int(grown.size()) && grown[std::size_t(i)].first > 0; ++i)
        parts << QStringLiteral("%1 %2 MB")
                     .arg(QString::fromUtf8(grown[std::size_t(i)].second))
                     .arg(QString::asprintf("%+.2f", megabytes(grown[std::size_t(i)].first)));
    return parts.join(QStringLiteral(", "));
}

double cpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The command name in parentheses may hold spaces; the fields after it start with the state.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // fields[0] is the state, so fields[11] and fields[12] are utime and stime in clock ticks. For
    // example, 250 + 50 ticks at 100 per second gives 3.0 s.
    return (fields[11].toDouble() + fields[12].toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

int threadCount(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return -1;
}

int openDescriptors(qint64 pid) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    if (!fds.exists())
        return -1;
    // QDir::System keeps descriptors whose links do not resolve to files, such as sockets and
    // pipes.
    return int(fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace bw::bench::process
