// The dApps screen logic, the same in both layouts. `screen` is the dApps screen (its
// filter key, search text, working list and filtered list model); `panel` is the download
// panel. Registry rows come as [name, path, status "1"/"0", verifed "1"/"0"].

// Rebuilds the working list for a filter key ("Verified", "Unverified", anything else all).
function updateFiltrApps(screen, rows, status) {
    screen.filterKey = status
    var list = []
    var all = rows || []
    for (var i = 0; i < all.length; ++i) {
        var r = all[i]
        var item = { name: String(r[0]), urlPath: String(r[1]), status: String(r[2]), verifed: String(r[3]) }
        if (status === "Verified" && item.verifed !== "1")
            continue
        if (status === "Unverified" && item.verifed !== "0")
            continue
        list.push(item)
    }
    screen.workingList = list
    applyFilteredList(screen)
}

function searchElement(screen, text) {
    screen.searchText = text
    applyFilteredList(screen)
}

// Shows the working list's items whose name holds the search text (case-insensitive).
function applyFilteredList(screen) {
    var needle = String(screen.searchText || "").toLowerCase()
    var model = screen.filteredModel
    model.clear()
    for (var i = 0; i < screen.workingList.length; ++i) {
        var item = screen.workingList[i]
        if (needle === "" || item.name.toLowerCase().indexOf(needle) >= 0)
            model.append(item)
    }
}

function clearData(panel) {
    panel.progressText = " 0%"
    panel.progressValue = 0
    panel.downloadedText = "0"
    panel.totalText = "0"
    panel.speedText = "0"
    panel.timeText = "0:00:00"
    panel.statusText = ""
}

function rcvProgressDownload(panel, isCompleted, error, progressPercent, fileName, downloaded, total, timeRemain, speed) {
    if (isCompleted) {
        panel.visible = false
        panel.progressText = ""
        return
    }
    panel.visible = true
    panel.progressText = progressPercent + " %"
    panel.progressValue = Number(progressPercent) || 0
    panel.appName = fileName
    panel.downloadedText = downloaded
    panel.totalText = total
    panel.timeText = timeRemain
    panel.speedText = speed
    panel.statusText = error
    panel.statusOk = error === "Connected"
}

function rcvAbort(panel) {
    panel.visible = false
    clearData(panel)
}

// A row's settings-menu actions: Run while not activated, Stop while activated, Delete
// unless the entry is only offered by the repository (its path an http address).
function canRun(item) { return item.status !== "1" }
function canStop(item) { return item.status === "1" }
function canDelete(item) { return item.urlPath.length < 3 || item.urlPath.substring(0, 3) !== "htt" }
