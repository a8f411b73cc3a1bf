// The web view of the chart page (Qt WebEngine). The page is loaded as text once; every later
// navigation and every new window is refused, and the page's own policy refuses remote
// requests, so nothing reaches the network from it.
import QtQuick
import QtWebEngine

WebEngineView {
    id: view
    property bool pageStarted: false
    signal pageLoaded(bool ok, string errorText)

    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    settings.javascriptCanOpenWindows: false
    settings.pluginsEnabled: false
    backgroundColor: "#111111"

    function loadPage(html) {
        pageStarted = false
        loadHtml(html)
    }
    function run(script, callback) {
        if (callback)
            runJavaScript(script, callback)
        else
            runJavaScript(script)
    }

    onNavigationRequested: function (request) {
        // The first navigation is the page text this view was given.
        if (!pageStarted) {
            pageStarted = true
            return
        }
        console.warn("[DexChart] navigation refused:", String(request.url).substring(0, 80))
        request.action = WebEngineNavigationRequest.IgnoreRequest
    }
    onLoadingChanged: function (request) {
        if (request.status === WebEngineView.LoadSucceededStatus)
            pageLoaded(true, "")
        else if (request.status === WebEngineView.LoadFailedStatus)
            pageLoaded(false, request.errorString)
    }
}
