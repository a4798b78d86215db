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

    source: hasAddress ? "image://cached/" + encodeURIComponent(_address) : ""
    // The provider keeps its own bounded memory cache; a second copy here would escape it.
    cache: false
    asynchronous: true
}
