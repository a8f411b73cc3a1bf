<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>QObject</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; is already running.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShellLogic</name>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dApp:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Methods:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session lifetime:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Web3ConfirmPopup</name>
    <message>
        <source>Confirmation Required</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrConfirmPopup</name>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrCopyButton</name>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrDefaultUIFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service fee:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrMainApplicationWindow</name>
    <message>
        <source>Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEX OLD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dApps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On this system the node is installed outside the wallet; no installer is offered here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node latest supported version is installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re using the most up-to-date version of node.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current node version is unsupported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your current node version </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> is not compatible. Please update to the latest supported version to continue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incompatible node version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re using version </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, which isn&apos;t tested with this application and may cause issues.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Downgrade to a compatible version?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node new version is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. Version </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> is now available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorteline node is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your device is missing vorteline-node. Click &quot;Download&quot; to download the latest supported version, or switch to the Remote or Light mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No vorteline-node was found on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install the node with your system&apos;s tools, or switch to the Remote or Light mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lost connection to the Node. Reconnecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate wallets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web3 server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have the latest version installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Approve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate wallets: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Networks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected dApps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No dApp is connected.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrMessagePopup</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrModulesController</name>
    <message>
        <source>Confirmation Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please review and confirm the operation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrNodeModePopup</name>
    <message>
        <source>Select Node mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: Operate node locally (may require installation)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: Operate node remotely</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: Working with public RPC nodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master Node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>• %1 tab is not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can change the mode in the settings menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RPC node address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrNodeSettingsPanel</name>
    <message>
        <source>Go online at start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detailed command log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RPC server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RPC server address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No configuration of a local node was found on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Networks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Role: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved changes take effect when the node restarts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrPlatformNotifier</name>
    <message>
        <source>Show Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorteline Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 requests approval for &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Approval Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wants to connect
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrSettingsSections</name>
    <message>
        <source>Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart the node?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The node stops and starts again; the wallet reconnects when it is back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the node&apos;s data?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The node&apos;s chains and database are deleted and downloaded again from the network. Wallet files are not touched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote node address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The node runs on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The wallet works with a node you trust at the address above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The wallet works with public nodes; the node&apos;s own settings are not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove node data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tell me when a new wallet version is out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tell me when the node needs an update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compact</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationBottomSheet</name>
    <message>
        <source>Action required</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrUserConfirmationPopupContent</name>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Technical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No details available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrWalletOutdatedChecker</name>
    <message>
        <source>Wallets with outdated signatures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Our service is performing a security upgrade. Your current wallet uses an outdated signature type. Please, to avoid issues, create a new wallet and transfer your funds.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Vorteline Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrTxCreateFormatter</name>
    <message>
        <source>Wallet name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recipient %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 recipients but %2 amounts: the transfer will be refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer of tokens to another wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burning of tokens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge transaction or other custom transactions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZyrTxJsonFormatter</name>
    <message>
        <source>JSON transaction creation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet addr.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read as a transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validator fee:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
