// An Xtream Codes answer of any bytes, read as the account answer, a category list and a stream
// list of each kind (the readers a first import and a refresh run on the server's answers).
#include "core/network/XtreamAccountAnswer.h"
#include "features/playlist/import/XtreamCatalogueParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)XtreamAccountAnswer::read(body);
    const QHash<QString, QString> names =
        XtreamCatalogueParser::categories(body).value_or(QHash<QString, QString>());
    const XtreamAddress address(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"),
                                QStringLiteral("p"));
    for (const auto kind :
         {XtreamAddress::Kind::Live, XtreamAddress::Kind::Movie, XtreamAddress::Kind::Series}) {
        (void)XtreamCatalogueParser::streams(body, kind, names, 1, address);
    }
    (void)XtreamCatalogueParser::toList(QVariant(QString::fromUtf8(body)));
    return 0;
}
