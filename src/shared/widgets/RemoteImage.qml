import QtQuick

// A picture whose address came from outside (a provider's logo, poster or backdrop, a guide's
// icon). It is only ever loaded through the app's image cache ("image://cached/"), which fetches
// http and https addresses alone, bounds the download and decodes to a bounded size; the address
// never reaches the engine's own loader, which would read local files and decode data: images of
// any size. No address, blanks or "null": nothing is requested and the status stays Null.
Image {
    property string address

    readonly property string _address: address.trim()
    readonly property bool hasAddress: _address !== "" && _address.toLowerCase() !== "null"
    // Nothing to show: no address, or the picture could not be had (the cache fails pictures
    // that show nothing too).
    readonly property bool failed: !hasAddress || status === Image.Error
    // Drawn: anything else (loading, or a request that never answers) leaves the fallback up.
    readonly property bool shown: status === Image.Ready && implicitWidth > 0 && implicitHeight > 0

    source: hasAddress ? "image://cached/" + encodeURIComponent(_address) : ""
    // The provider keeps its own bounded memory cache; a second copy here would escape it.
    cache: false
    asynchronous: true
}
