// A short helper program of the desktop's (GNOME's gsettings), run as outside
// input: its answer is kept up to a few KiB, what it says on stderr is
// discarded, and it is ended, with every process it started, once it has
// answered, after a short time limit, and when this object goes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <sys/types.h>

namespace ui {

class BoundedProcess : public QObject {
    Q_OBJECT
public:
    // An answer is a line or two; a program that says more is not answering.
    static constexpr qsizetype kOutputLimit = 4096;
    // Such a program answers within milliseconds.
    static constexpr std::chrono::milliseconds kTimeLimit{2000};

    explicit BoundedProcess(QObject* parent = nullptr);
    ~BoundedProcess() override;

    // Starts `program` (looked up on PATH) in a process group of its own,
    // with nothing on its standard input.
    void Start(const QString& program, const QStringList& arguments);

signals:
    // The program ended by itself with code 0 within the limits; its output.
    void Answered(const QByteArray& output);
    // The program has ended, answered or not (also when it could not start).
    void Ended();

private:
    void TakeOutput();
    void EndGroup();

    QProcess process_;
    QTimer time_limit_;
    QByteArray output_;
    bool over_limit_ = false;
    pid_t group_ = 0;
};

}  // namespace ui
