#pragma once

// What another process holds, read from /proc: resident memory and where it lies, processor
// time, threads and open descriptors.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <map>

namespace bw::bench::process {

// Resident kB (KiB) by what is mapped: a file's name, [heap], [anonymous] for the rest.
using MappingKiB = std::map<QByteArray, double>;

// Resident memory in kB (KiB): all of it, the anonymous part (heap and stacks, as opposed to
// mapped files such as shared libraries), and where it lies.
struct Resident {
    double totalKiB = -1;
    double anonKiB = -1;
    MappingKiB byMapping;
    bool isValid() const { return totalKiB >= 0 && anonKiB >= 0; }
};

MappingKiB residentByMapping(qint64 pid);
Resident resident(qint64 pid);

// KiB as MB (10^6 bytes), the unit the benchmarks print.
double megabytes(double kib);

// The mappings whose resident memory grew most from `from` to `to`, largest first.
QString largestGrowth(const MappingKiB& from, const MappingKiB& to, int count);

// User plus system time of all the process's threads, in seconds, or -1.
double cpuSeconds(qint64 pid);

// The process's threads and open file descriptors, or -1.
int threadCount(qint64 pid);
int openDescriptors(qint64 pid);

} // namespace bw::bench::process
