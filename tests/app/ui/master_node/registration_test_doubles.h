// What the registration tests put around the workflow: the shell's node state as the node
// stages read it (node wrapper, application, modules controller) and the form the
// master-node screen hands over for a registration on Dunmoor.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class ZyrMasterNodeRegistration;

class RegistrationTestController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNodeWorking READ isNodeWorking NOTIFY nodeWorkingChanged)
    Q_PROPERTY(bool nodeIsConnected READ nodeIsConnected NOTIFY nodeIsConnectedChanged)
    Q_PROPERTY(QObject* application READ application CONSTANT)
public:
    bool isNodeWorking() const { return working; }
    bool nodeIsConnected() const { return connected; }
    QObject* application() const { return app; }
    // The channel opened or closed: working, then connected, as the shell's controller sets them.
    void set(bool w);
    bool working = true;
    bool connected = true;
    QObject* app = nullptr;
signals:
    void nodeWorkingChanged();
    void nodeIsConnectedChanged();
};

// The node runs until set(false); asked to start, it runs (and works) on the next turn of the loop.
class RegistrationTestWrapper : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nodeRunning READ nodeRunning NOTIFY nodeRunningChange)
public:
    bool nodeRunning() const { return running; }
    Q_INVOKABLE void startNode();
    void set(bool run);
    bool running = true;
    int startsAsked = 0;
    RegistrationTestController* controller = nullptr;
signals:
    void nodeRunningChange();
};

class RegistrationTestApplication : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* nodeWrapper READ nodeWrapper CONSTANT)
public:
    QObject* nodeWrapper() const { return wrapper; }
    QObject* wrapper = nullptr;
};

// A new-certificate registration of "dunmoor.master" paid by wallet "stake_wallet" (address W1).
QVariantMap registrationTestForm(const QString& logic = QStringLiteral("newCertificate"));

// How a registration ended, as its owner callbacks told it.
struct RegistrationTestOutcome {
    QList<int> errors;     // the error creation callback's codes (-1: a cancellation ended)
    QStringList finished;  // networks whose registration finished
    int canceled = 0;      // cancellations ended
    // Installs the three callbacks on `flow`; they write into this object.
    void watch(ZyrMasterNodeRegistration& flow);
};
