/*
 * Stands in for the node state that a registration run watches, supplies its input form and
 * collects its results. A change of the wrapper's state passes on to the controller, if one is
 * set, which announces working before connected. A requested start takes effect only when the
 * event loop turns, so a test must let it run.
 */
#include "tests/app/ui/master_node/registration_test_doubles.h"

#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_registration.h"

#include <QTimer>

void RegistrationTestController::set(bool w)
{
    working = w;
    emit nodeWorkingChanged();
    connected = w;
    emit nodeIsConnectedChanged();
}

void RegistrationTestWrapper::startNode()
{
    ++startsAsked;
    QTimer::singleShot(0, this, [this] { set(true); });
}

void RegistrationTestWrapper::set(bool run)
{
    running = run;
    emit nodeRunningChange();
    if (controller)
        controller->set(run);
}

QVariantMap registrationTestForm(const QString& logic)
{
    return {{MasterNode::CERT_LOGIC_KEY, logic},
            {MasterNode::CERT_NAME_KEY, QStringLiteral("dunmoor.master")},
            {MasterNode::CERT_SIGN_KEY, QStringLiteral("sig_dil")},
            {MasterNode::NETWORK_KEY, QStringLiteral("Dunmoor")},
            {MasterNode::WALLET_NAME_KEY, QStringLiteral("stake_wallet")},
            {MasterNode::WALLET_ADDR_KEY, QStringLiteral("W1")},
            {MasterNode::FEE_KEY, QStringLiteral("0.5")},
            {MasterNode::STAKE_VALUE_KEY, QStringLiteral("10")}};
}

void RegistrationTestOutcome::watch(ZyrMasterNodeRegistration& flow)
{
    // The callbacks keep this object's address, so it must stay in place while the flow can still
    // report.
    flow.setErrorCreationCallback([this](int code) { errors << code; });
    flow.setFinishRegistrationCallback([this](const QString& network) { finished << network; });
    flow.setCenceledRegistrationCallback([this] { ++canceled; });
}
