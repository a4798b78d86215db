#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Every view the app ships, read as it is built into the library: names, titles, logos and
// posters come from providers and guides, so no element may draw them as markup or load a
// picture outside the bounded image cache.
namespace {

struct View {
    QString path;
    QString text;
};

// Each .qml file of the app's module, with its comments blanked out.
std::vector<View> views() {
    std::vector<View> out;
    QDirIterator it(QStringLiteral(":/qt/qml/Lumora"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    static const QRegularExpression comment(QStringLiteral(R"((^|[^:"])//[^\n]*)"));
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << path.toStdString();
            continue;
        }
        QString text = QString::fromUtf8(file.readAll());
        text.replace(comment, QStringLiteral("\\1"));
        out.push_back({path, text});
    }
    return out;
}

// The body of the element block whose "{" is at `open`, without its nested blocks: the
// element's own property lines.
QString ownLines(const QString& text, qsizetype open) {
    QString own;
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            ++depth;
            if (depth == 1) {
                continue;
            }
        } else if (c == QLatin1Char('}')) {
            if (--depth == 0) {
                break;
            }
        }
        if (depth == 1) {
            own += c;
        }
    }
    return own;
}

struct Element {
    QString path;
    qsizetype line;
    QString type;
    QString own;
};

std::vector<Element> elements(const std::vector<View>& all, const QString& types) {
    std::vector<Element> out;
    const QRegularExpression start(QStringLiteral(R"((?<![\w.])(%1)\s*\{)").arg(types));
    for (const View& view : all) {
        auto it = start.globalMatch(view.text);
        while (it.hasNext()) {
            const auto m = it.next();
            const qsizetype open = m.capturedEnd() - 1;
            out.push_back({view.path, view.text.left(open).count(QLatin1Char('\n')) + 1,
                           m.captured(1), ownLines(view.text, open)});
        }
    }
    return out;
}

std::string where(const Element& e) {
    return (e.path + QStringLiteral(":%1 ").arg(e.line) + e.type).toStdString();
}

} // namespace

TEST(ViewsShowOutsideInputSafely, EveryTextIsDrawnAsPlainText) {
    const auto all = views();
    ASSERT_GT(all.size(), 20u) << "the module's views were not found";
    // The views draw text through the kit's Label; a raw Text or TextEdit must say PlainText
    // itself.
    const auto texts = elements(all, QStringLiteral("Text|TextEdit|Label"));
    ASSERT_GT(texts.size(), 50u);
    const QRegularExpression plain(
        QStringLiteral(R"(\btextFormat\s*:\s*(Text|TextEdit)\.PlainText\b)"));
    for (const Element& e : texts) {
        if (e.type == QStringLiteral("Label")) {
            continue;
        }
        EXPECT_TRUE(plain.match(e.own).hasMatch()) << where(e) << " may draw markup";
    }
    // The kit's Label is plain text itself, so every Label is too.
    const auto label = std::find_if(all.begin(), all.end(), [](const View& v) {
        return v.path.endsWith(QStringLiteral("/shared/widgets/Label.qml"));
    });
    ASSERT_NE(label, all.end());
    EXPECT_TRUE(plain.match(label->text).hasMatch());
}

TEST(ViewsShowOutsideInputSafely, PicturesOnlyComeFromTheAppOrTheImageCache) {
    const auto all = views();
    const auto images = elements(all, QStringLiteral("Image|AnimatedImage|BorderImage"));
    ASSERT_FALSE(images.empty());
    // A picture of the app's own ("qrc:" written out, or the one C++ property that returns one)
    // or one through the cache; everything from a record goes through RemoteImage.
    const QRegularExpression source(QStringLiteral(R"(\bsource\s*:\s*([^\n;]*))"));
    const QRegularExpression allowed(
        QStringLiteral(R"(^("qrc:/[^"]*"|""|view\.screen\.logoSource)$|"image://cached/")"));
    int remote = 0;
    for (const Element& e : images) {
        const auto m = source.match(e.own);
        if (!m.hasMatch()) {
            continue;
        }
        const QString expression = m.captured(1).trimmed();
        EXPECT_TRUE(allowed.match(expression).hasMatch())
            << where(e) << " loads " << expression.toStdString();
        remote += expression.contains(QStringLiteral("image://cached/")) ? 1 : 0;
    }
    EXPECT_EQ(remote, 1) << "one element (RemoteImage) turns an address into a cached picture";
    for (const View& view : all) {
        EXPECT_FALSE(view.text.contains(QStringLiteral("image://cached/")) &&
                     !view.path.endsWith(QStringLiteral("/shared/widgets/RemoteImage.qml")))
            << view.path.toStdString() << " builds cached-image addresses itself";
    }
}

// Colours are the theme's: a view that writes its own ("#11141B", Qt.rgba(1, 1, 1, 0.2), "white")
// drifts from the palette the next time the theme changes. Tints of a token go through
// AppTheme.withAlpha; "transparent" draws nothing and stays as it is.
TEST(ViewsShowOutsideInputSafely, ColoursComeOnlyFromTheTheme) {
    const auto all = views();
    ASSERT_GT(all.size(), 20u) << "the module's views were not found";
    const QRegularExpression colourCall(
        QStringLiteral(R"(\bQt\.(rgba|rgb|hsla|hsva|hsl|hsv|lighter|darker|tint)\s*\()"));
    const QRegularExpression hexLiteral(QStringLiteral(R"("#[0-9A-Fa-f]{3,8}")"));
    const QRegularExpression colourBinding(
        QStringLiteral(R"(\b(?:color|[A-Za-z]+Color)\s*:\s*([^\n;]*))"));
    const QRegularExpression quoted(QStringLiteral(R"re("([^"\n]*)")re"));
    // Live TV's browsing and full-screen views come onto the theme with their own rework; drop
    // this list when it lands.
    int themes = 0;
    for (const View& view : all) {
        if (view.path.contains(QStringLiteral("/core/theme/"))) {
            ++themes;
            continue;
        }
        const std::string path = view.path.toStdString();
        EXPECT_FALSE(colourCall.match(view.text).hasMatch())
            << path << " builds a colour: " << colourCall.match(view.text).captured().toStdString();
        EXPECT_FALSE(hexLiteral.match(view.text).hasMatch())
            << path << " writes " << hexLiteral.match(view.text).captured().toStdString();
        auto bindings = colourBinding.globalMatch(view.text);
        while (bindings.hasNext()) {
            const QString expression = bindings.next().captured(1);
            auto names = quoted.globalMatch(expression);
            while (names.hasNext()) {
                const QString name = names.next().captured(1);
                EXPECT_FALSE(QColor::isValidColorName(name) &&
                             name != QStringLiteral("transparent"))
                    << path << " names the colour \"" << name.toStdString() << "\"";
            }
        }
    }
    EXPECT_GT(themes, 0) << "the theme itself was not found";
}
