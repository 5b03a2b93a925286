#include "ui/desktop/bounded_process.h"

#include <csignal>
#include <unistd.h>

namespace ui {

BoundedProcess::BoundedProcess(QObject* parent) : QObject(parent) {
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    // In the child, before the program runs: a group of its own, so that what
    // it starts ends with it.
    process_.setChildProcessModifier([] { setpgid(0, 0); });
    time_limit_.setSingleShot(true);
    time_limit_.setInterval(kTimeLimit);
    connect(&time_limit_, &QTimer::timeout, this, &BoundedProcess::EndGroup);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &BoundedProcess::TakeOutput);
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        time_limit_.stop();
        TakeOutput();
        EndGroup();  // what it left running
        if (status == QProcess::NormalExit && code == 0 && !over_limit_) emit Answered(output_);
        emit Ended();
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) emit Ended();
    });
}

BoundedProcess::~BoundedProcess() {
    // ~QProcess, which runs after the other members are gone, ends the program
    // and tells so: nothing of this object may hear it by then.
    disconnect(&process_, nullptr, this, nullptr);
    EndGroup();
}

void BoundedProcess::Start(const QString& program, const QStringList& arguments) {
    process_.start(program, arguments, QIODevice::ReadOnly);
    group_ = pid_t(process_.processId());  // 0 when it could not start
    if (group_ > 0) time_limit_.start();
}

void BoundedProcess::TakeOutput() {
    const QByteArray read = process_.readAllStandardOutput();
    if (over_limit_) return;
    if (output_.size() + read.size() > kOutputLimit) {
        over_limit_ = true;
        output_.clear();
        EndGroup();
        return;
    }
    output_ += read;
}

void BoundedProcess::EndGroup() {
    if (group_ > 0) ::kill(-group_, SIGKILL);
}

}  // namespace ui
