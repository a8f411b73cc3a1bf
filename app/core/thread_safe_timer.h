// A timer that any thread may start, stop and reconfigure.
//
// Calls on the thread that created the wrapper act on the timer at once; calls from other
// threads are posted to that thread's event loop and carried out there, in posting order
// (so only while that loop runs). The wrapper holds no lock; the timer's expiry is
// re-emitted as timeout() in the creating thread.
#pragma once

#include <QObject>

class QThread;
class QTimer;

class ThreadSafeTimer : public QObject {
    Q_OBJECT
public:
    explicit ThreadSafeTimer(QObject* parent = nullptr);
    ~ThreadSafeTimer() override;

    void start(int msec);
    void stop();
    void setSingleShot(bool singleShot);
    void connectTimeout(QObject* receiver, const char* member, Qt::ConnectionType type = Qt::AutoConnection);

signals:
    void timeout();

private:
    bool onOwnerThread() const;

    QTimer* m_timer;
    QThread* m_ownerThread;
};
