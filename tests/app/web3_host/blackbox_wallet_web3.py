#!/usr/bin/env python3
"""Black-box run of the local Web3 server of the whole wallet program.

Starts the wallet executable offscreen in a throw-away home against the fake node, with the
test driver plugin loaded (it lets this script read the window's objects and press their
buttons, as the user would), and speaks HTTP to the wallet's local Web3 port on loopback:

- a dApp's Connect opens the "Connection Request" in the layout's confirmation (the desktop
  popup, or the compact layout's sheet on the Wallet tab) and gets nothing until the test
  presses a button; Approve returns its token, which then works from its origin only;
- Reject refuses the dApp without a token, and so does closing the confirmation with its
  close control; a held call (adding a node) waits in the same confirmation and Reject
  answers it with "User rejected";
- a site the stored list blocks is refused at once without a popup;
- a held call or an operation whose site stops waiting (its request closed) leaves the
  confirmation, with a word of it;
- several Connects at once queue in the popup one after another, and none is answered
  before the test's answer;
- while another program holds the port, "Web3 Start Failed" opens; the server starts once
  the port is free.

Arguments: wallet executable, plugin folder, fake node script, layout ("horizontal" or
"vertical"). With ZYR_WEB3_SHOTS set to a folder, the window is saved there at each stage
(for a look under Xvfb; then QT_QPA_PLATFORM is left as the caller set it).
Python standard library only.
"""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from zyr_test_time import scaled  # noqa: E402  the harness's one time factor

ORIGIN = "http://localhost:3000"
DEADLINE = time.time() + scaled(240)  # the whole run, start-up included


def wait_for(what, condition, seconds):
    end = min(time.time() + scaled(seconds), DEADLINE)
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def busy_port():
    """A loopback port held by this script, as another program would hold the wallet's."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(1)
    return s


class Driver:
    """The test driver plugin inside the wallet: one command line, one JSON line back."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=scaled(20))
        self.buf = b""

    def cmd(self, *words):
        self.sock.sendall((" ".join(words) + "\n").encode())
        while b"\n" not in self.buf:
            chunk = self.sock.recv(65536)
            assert chunk, "driver closed"
            self.buf += chunk
        line, _, self.buf = self.buf.partition(b"\n")
        return json.loads(line)

    def prop(self, name, prop):
        r = self.cmd("prop", name, prop)
        return r.get("value") if r["ok"] else None

    def click(self, name):
        assert self.cmd("click", name)["ok"], "no button " + name


PAGE_MARKS = "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: cors\r\nSec-Fetch-Dest: empty\r\n"


class Dapp:
    """One dApp request on its own connection; the reply is read once it comes."""

    def __init__(self, port, query, origin=ORIGIN):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=scaled(20))
        # A page's fetch(): its browser writes the Fetch Metadata headers beside the Origin.
        self.sock.sendall(("GET /?%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nOrigin: %s\r\n%s\r\n"
                           % (query, port, origin, PAGE_MARKS)).encode())

    def nothing_yet(self, seconds=0.3):
        self.sock.settimeout(seconds)
        try:
            self.sock.recv(10, socket.MSG_PEEK)
            return False
        except socket.timeout:
            return True

    def reply(self):
        self.sock.settimeout(scaled(20))
        chunks = []
        while True:
            try:
                b = self.sock.recv(65536)
            except (ConnectionResetError, socket.timeout):
                break
            if not b:
                break
            chunks.append(b)
        self.sock.close()
        raw = b"".join(chunks)
        head, _, body = raw.partition(b"\r\n\r\n")
        assert head.startswith(b"HTTP/1.1 200 OK"), raw[:200]
        return json.loads(body)

    def close(self):
        self.sock.close()


def call(port, query, origin=ORIGIN):
    return Dapp(port, query, origin).reply()


def main():
    wallet, plugins, fakenode, layout = sys.argv[1:5]
    shots = os.environ.get("ZYR_WEB3_SHOTS", "")
    home = tempfile.mkdtemp(prefix="zyr-wallet-web3-")
    for sub in ("docs", "config", "run"):
        os.makedirs(os.path.join(home, sub))
    os.chmod(os.path.join(home, "run"), 0o700)
    data = os.path.join(home, "docs", "Vorteline-Wallet", "data")
    os.makedirs(data)
    # The stored site list: one site the user blocked earlier.
    with open(os.path.join(data, "config.conf"), "w") as f:
        f.write("[General]\ngui_mode=%s\n\n[web3]\nsites=\"Zorb Pad,false;Halvern Market,true\"\n" % layout)

    node = subprocess.Popen([sys.executable, fakenode], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    hello = json.loads(node.stdout.readline())
    holder = busy_port()
    web3_port = holder.getsockname()[1]
    driver_file = os.path.join(home, "driver-port")
    env = dict(os.environ, ZYR_DOCUMENTS_DIR=os.path.join(home, "docs"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "config"),
               XDG_RUNTIME_DIR=os.path.join(home, "run"),
               ZYR_PUBLIC_RPC_HOST="http://127.0.0.1:%d" % hello["rpc_port"],
               ZYR_WEB3_PORT=str(web3_port), QT_PLUGIN_PATH=plugins, QT_QPA_GENERIC_PLUGINS="zyrtestdriver",
               ZYR_TEST_DRIVER_FILE=driver_file,
               # Loopback only: no update server, telemetry, dApps repository or relay
               # outside this machine.
               ZYR_UPDATE_SERVER="http://127.0.0.1:1", ZYR_TELEMETRY_SERVER="http://127.0.0.1:1",
               ZYR_DAPPS_REPOSITORY="http://127.0.0.1:1", ZYR_WC_RELAY_URL="ws://127.0.0.1:1")
    if not shots:
        env["QT_QPA_PLATFORM"] = "offscreen"
    log = open(os.path.join(home, "wallet.out"), "w")
    proc = subprocess.Popen([wallet], env=env, stdout=log, stderr=subprocess.STDOUT)
    ok = False
    try:
        wait_for("the driver", lambda: os.path.exists(driver_file), 60)
        driver = Driver(int(open(driver_file).read()))
        driver.layout = layout
        main_window = layout + "MainWindow"
        wait_for("the main window", lambda: driver.cmd("prop", main_window, "objectName")["ok"], 90)
        # A fresh home asks for the node mode first, in either layout; the offered one is kept.
        wait_for("the node mode choice", lambda: driver.prop("nodeModeAccept", "visible") is True, 30)
        driver.click("nodeModeAccept")
        # The port is taken: "Web3 Start Failed" opens; once it is free the server starts
        # on its next try, and "Don't show again" keeps the popup closed.
        wait_for("the start error", lambda: driver.prop("web3ErrorPopup", "opened") is True, 60)
        assert driver.prop("web3ErrorTitle", "text") == "Web3 Start Failed"
        shot(driver, shots, layout + "-start-failed")
        assert driver.cmd("press", "web3ErrorDontShow")["ok"]
        assert driver.prop("web3ErrorDontShow", "checked") is True
        driver.click("web3ErrorOk")
        wait_for("the start error to close", lambda: driver.prop("web3ErrorPopup", "visible") is False, 10)
        holder.close()
        wait_for("the local Web3 server", lambda: port_open(web3_port), 60)
        assert driver.prop("web3ErrorPopup", "visible") is False
        run(web3_port, driver, layout, shots)
        assert proc.poll() is None, "the wallet died"
        ok = True
    finally:
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(60)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(10)
        log.close()
        holder.close()
        try:
            node.stdin.write(b'{"op":"quit"}\n')
            node.stdin.close()
            node.wait(10)
        except (OSError, subprocess.TimeoutExpired):
            node.kill()
        if not ok:
            with open(os.path.join(home, "wallet.out"), errors="replace") as f:
                sys.stderr.write(f.read()[-4000:])
            if os.environ.get("ZYR_KEEP_HOME"):
                shutil.copy(os.path.join(home, "wallet.out"), os.environ["ZYR_KEEP_HOME"])
        shutil.rmtree(home, ignore_errors=True)
    print("wallet blackbox (%s): all checks passed" % layout)


def port_open(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


# The confirmation of each layout: the desktop popup, or the compact layout's bottom sheet
# (shown while the bottom popup is open with the sheet on top), and its close control.
CONFIRM = {"horizontal": "popupWeb3Confirm", "vertical": "confirmationSheet"}
CLOSE = {"horizontal": "popupWeb3Confirm/web3ConfirmClose", "vertical": "confirmationSheet/bottomScreenClose"}


def shown_rows(driver):
    rows = driver.prop("confirmationContent", "rows") or []
    return ["%s %s" % (r.get("name", ""), r.get("info", "")) for r in rows]


def popup_open(driver):
    if driver.layout == "vertical":
        return driver.prop("bottomPopup", "opened") is True and driver.prop("confirmationSheet", "visible") is True
    return driver.prop("popupWeb3Confirm", "opened") is True


def title(driver):
    return driver.prop("confirmationTitle", "text")


def wait_request(driver, name_row, origin=None):
    """The popup of a request: first the site that asks, then the dApp's own name."""
    first = "Requested by: " + (origin or ORIGIN)
    return wait_for("the popup with " + name_row,
                    lambda: popup_open(driver) and shown_rows(driver)[:2] == [first, name_row], 30)


def shot(driver, shots, name):
    if shots:
        time.sleep(0.5)  # let the popup's opening animation end
        assert driver.cmd("shot", os.path.join(shots, name + ".png"))["ok"]


def run(port, driver, layout, shots):
    vertical = layout == "vertical"
    shot(driver, shots, layout + "-start")

    if not vertical:
        assert driver.prop("walletWeb3Dot", "visible") is False  # no relay, no session
    # Connect: the popup names the dApp; the dApp waits for the user, then gets its token.
    dapp = Dapp(port, "method=Connect&name=Dunmoor+Swap&description=Swaps%20ZORB")
    wait_request(driver, "dApp: Dunmoor+Swap" if vertical else "dApp: Dunmoor Swap")
    assert title(driver) == "Connection Request"
    assert driver.prop("confirmationConfirm", "text") == "Approve"
    if vertical:  # the sheet waits on the Wallet tab, which shows a dot meanwhile
        assert driver.prop(layout + "MainWindow", "currentTag") == "Wallet"
        assert driver.prop("verticalTabPending_Wallet", "visible") is True
    rows = shown_rows(driver)
    assert rows[2:] == ["URL: " + ORIGIN, "Description: Swaps ZORB"], rows
    assert dapp.nothing_yet(1.0), "a Connect was answered before the user"
    shot(driver, shots, layout + "-connection-request")
    if shots:  # the technical view of the same request
        driver.click("confirmationModeToggle")
        shot(driver, shots, layout + "-connection-request-technical")
        driver.click("confirmationModeToggle")
    driver.click("confirmationConfirm")
    reply = dapp.reply()
    assert reply["status"] == "ok", reply
    token = reply["data"]["id"]
    assert re.fullmatch(r"0x[0-9A-F]{64}", token), token
    assert call(port, "method=vorteline_ping&id=" + token)["status"] == "ok"
    assert call(port, "method=vorteline_ping&id=" + token, "http://other.example")["errorMsg"] == "Incorrect id"
    assert call(port, "method=vorteline_getFee&net=Dunmoor&id=0x" + "AB" * 32)["errorMsg"] == "Incorrect id"

    # A call the dispatcher holds for the user waits in the same popup; Reject answers it.
    held = Dapp(port, "method=vorteline_connect&id=" + token)
    wait_for("the held call", lambda: popup_open(driver) and title(driver) == "dApp Request", 30)
    assert shown_rows(driver)[0] == "Requested by: " + ORIGIN, shown_rows(driver)
    assert held.nothing_yet(0.5), "a held call ran before the user"
    shot(driver, shots, layout + "-held-call")
    driver.click("confirmationCancel")
    answer = held.reply()
    assert answer["status"] == "bad" and "User rejected" in json.dumps(answer), answer

    # A call whose command changes the node waits in the operation confirmation; Cancel
    # refuses it and nothing reaches the node.
    node_add = Dapp(port, "method=vorteline_nodeAdd&net=Dunmoor&addr=AB12%3A%3ACD34&id=" + token)
    wait_for("the operation confirmation", lambda: popup_open(driver) and title(driver) != "dApp Request", 30)
    assert node_add.nothing_yet(0.5), "a node change ran before the user"
    shot(driver, shots, layout + "-operation-confirm")
    driver.click("confirmationCancel")
    answer = node_add.reply()
    assert answer["status"] == "bad", answer

    # A site that stops waiting (its request closed) takes its approval away, with a word: a
    # held call and an operation confirmation alike; nothing is left to confirm.
    for query in ("method=vorteline_connect&id=" + token,
                  "method=vorteline_nodeAdd&net=Dunmoor&addr=AB12%3A%3ACD35&id=" + token):
        gone = Dapp(port, query)
        wait_for("the approval of " + query, lambda: popup_open(driver), 30)
        gone.close()
        wait_for("the withdrawn approval to close", lambda: not popup_open(driver), 10)
        wait_for("the word for it", lambda: driver.prop("infoBar", "text")
                 == "localhost stopped waiting: nothing was sent", 10)
        shot(driver, shots, layout + "-asker-gone")
    gone = Dapp(port, "method=Connect&name=Gone+Swap", "http://localhost:4002")
    wait_request(driver, "dApp: Gone+Swap" if vertical else "dApp: Gone Swap", "http://localhost:4002")
    gone.close()
    wait_for("the withdrawn Connect to close", lambda: not popup_open(driver), 10)
    wait_for("the word for it", lambda: driver.prop("infoBar", "text")
             == "localhost stopped waiting: it was not connected", 10)

    # Reject: no token. Closing the confirmation with its close control is a Reject too.
    if vertical:  # the user is on another tab when the request comes
        assert driver.cmd("press", "verticalTab_Settings")["ok"]
        wait_for("the Settings tab", lambda: driver.prop(layout + "MainWindow", "currentTag") == "Settings", 10)
    for name, closer, origin in (("Riftvale", "confirmationCancel", "http://localhost:4000"),
                                 ("Greyharbor", CLOSE[layout], "http://localhost:4001")):
        refused = Dapp(port, "method=Connect&name=" + name, origin)
        wait_request(driver, "dApp: " + name, origin)
        assert driver.cmd("click", closer)["ok"], closer
        answer = refused.reply()
        assert answer["status"] == "bad" and "0x" not in json.dumps(answer.get("data", {})), answer
        wait_for("the confirmation to close", lambda: not popup_open(driver), 10)
    if vertical:  # back on the tab the user was on, without the dot
        wait_for("the way back", lambda: driver.prop(layout + "MainWindow", "currentTag") == "Settings", 10)
        assert driver.prop("verticalTabPending_Wallet", "visible") is False

    # A site the stored list blocks is refused at once, without a popup.
    wait_for("the popup to close", lambda: not popup_open(driver), 10)
    blocked = call(port, "method=Connect&name=Zorb%20Pad", "http://localhost:5000")
    assert blocked["status"] == "bad" and "blocked" in json.dumps(blocked).lower(), blocked
    time.sleep(0.3)
    assert not popup_open(driver), "a blocked site reached the user"

    # Three Connects at once: shown one after the other, none answered before the user.
    many = [Dapp(port, "method=Connect&name=Queue%d" % i, "http://localhost:%d" % (6000 + i)) for i in range(3)]
    seen = []
    for _ in range(3):
        wait_for("a queued request", lambda: popup_open(driver) and shown_rows(driver)[1:2]
                 and shown_rows(driver)[1] not in seen, 30)
        seen.append(shown_rows(driver)[1])
        assert all(d.nothing_yet(0.2) for d in many[len(seen):]), "a queued Connect was answered"
        driver.click("confirmationCancel")
    assert sorted(seen) == ["dApp: Queue0", "dApp: Queue1", "dApp: Queue2"], seen
    for d in many:
        assert d.reply()["status"] == "bad"

    # The approved session is the one live session; the desktop's Web3 button counts it.
    assert call(port, "method=vorteline_ping&id=" + token)["status"] == "ok"
    if not vertical:
        wait_for("the Web3 button's count", lambda: driver.prop("walletWeb3Button", "sessions") == 1, 10)
        assert driver.prop("walletWeb3Dot", "visible") is True  # the relay is down: only a session lights it
    if shots:
        look_around(driver, shots, layout)

    # A held call whose session ends meanwhile leaves the screen with it.
    held = Dapp(port, "method=vorteline_connect&id=" + token)
    wait_for("the held call", lambda: popup_open(driver) and title(driver) == "dApp Request", 30)
    assert call(port, "method=vorteline_disconnect&sessionId=%s&id=%s" % (token, token))["status"] == "ok"
    answer = held.reply()
    assert answer["status"] == "bad" and "Session closed" in json.dumps(answer), answer
    wait_for("the held call's popup to close", lambda: not popup_open(driver), 10)


def look_around(driver, shots, layout):
    """The Web3 screens with the session on them, for a look (shots only)."""
    if layout == "vertical":
        driver.cmd("call", "walletConnectDrawer", "open")
        shot(driver, shots, "vertical-web3-drawer")
        driver.cmd("call", "walletConnectDrawer", "close")
        return
    shot(driver, shots, "horizontal-dashboard")
    driver.cmd("call", "web3ConnectPopup", "open")
    shot(driver, shots, "horizontal-web3-connect")
    driver.cmd("call", "web3ConnectPopup", "close")
    wait_for("the connect popup to close", lambda: driver.prop("web3ConnectPopup", "visible") is False, 10)
    assert driver.cmd("press", "menuTab_Settings")["ok"]
    wait_for("the settings", lambda: driver.cmd("prop", "web3ConnectionsBlock", "objectName")["ok"], 10)
    shot(driver, shots, "horizontal-settings-connections")


if __name__ == "__main__":
    main()
