// SPDX-License-Identifier: GPL-3.0-or-later
#include "look.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QPointer>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>

#include <memory>

// The program's font files are a resource of this static library, registered by name.
static void initFontResource()
{
    Q_INIT_RESOURCE(programfont);
}

namespace {

const char kStyle[] = "Fusion";

// Puts the program's font, palette and style back whenever something else sets its own: KDE's
// platform theme sets the desktop's palette, style and font again when they change on the
// desktop, whether or not the program takes the desktop's settings. The font and the palette
// are put back at once, from the signal of the change, so that no frame is drawn in the
// desktop's; the style (and any application style sheet) a moment later, once whatever
// replaced it has finished with the style it replaced.
class LookKeeper : public QObject
{
public:
    explicit LookKeeper(QObject *parent) : QObject(parent)
    {
        connect(qApp, &QGuiApplication::fontChanged, this, [this] {
            if (QApplication::font() != m_font)
                putBack([this] { setFont(); });
        });
        connect(qApp, &QGuiApplication::paletteChanged, this, [this] {
            if (QApplication::palette() != m_palette)
                putBack([this] { setPalette(); });
        });
        // A new application style reaches the widgets as StyleChange events, not as a signal.
        qApp->installEventFilter(this);
    }

    void apply()
    {
        setStyle();
        setPalette();
        setFont();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange && !m_restylePending && watched->isWidgetType() &&
            (QApplication::style() != m_style || !qApp->styleSheet().isEmpty())) {
            m_restylePending = true;
            QTimer::singleShot(0, this, [this] {
                m_restylePending = false;
                setStyle();
            });
        }
        return false;
    }

private:
    // The program sets style sheets on its widgets only; one for the whole application (qt5ct
    // sets the user's, its "fusion-fixes" draws the current tab's title white) goes.
    void setStyle()
    {
        if (!qApp->styleSheet().isEmpty())
            qApp->setStyleSheet(QString());
        if (QApplication::style()->objectName() != programStyleName())
            QApplication::setStyle(QStyleFactory::create(QLatin1String(kStyle)));
        m_style = QApplication::style();
    }

    // What the application holds after each is set, to tell the program's own from another's.
    void setPalette()
    {
        QApplication::setPalette(programPalette());
        QToolTip::setPalette(programPalette());
        m_palette = QApplication::palette();
    }

    void setFont()
    {
        QApplication::setFont(programFont());
        m_font = QApplication::font();
    }

    // Setting the program's own announces a change too; it is not answered again.
    template <class Setter> void putBack(Setter set)
    {
        if (m_puttingBack)
            return;
        m_puttingBack = true;
        set();
        m_puttingBack = false;
    }

    QPointer<QStyle> m_style;
    QFont m_font;
    QPalette m_palette;
    bool m_restylePending = false;
    bool m_puttingBack = false;
};

// The font files are stored uncompressed in the program (app/CMakeLists.txt) and handed to the
// font database where they lie, not copied.
void registerProgramFont()
{
    initFontResource();
    const QDir fonts(QStringLiteral(":/tervalink/fonts"));
    for (const QString &file : fonts.entryList(QDir::Files)) {
        const QResource font(fonts.filePath(file));
        const QByteArray data =
            font.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(font.data()), font.size())
                : font.uncompressedData();
        if (QFontDatabase::addApplicationFontFromData(data) < 0)
            qWarning("The font %s built into the program could not be loaded.", qPrintable(file));
    }
}

} // namespace

QFont programFont()
{
    QFont font{QLatin1String(kProgramFamily)};
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kTextPixels);
    return font;
}

QPalette programPalette()
{
    static const QPalette palette = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QLatin1String(kStyle)));
        QPalette standard = fusion->standardPalette();
        // Every colour set, links too: one left unset would be taken from the desktop's.
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                standard.setBrush(g, r, standard.brush(g, r));
            }
        }
        return standard;
    }();
    return palette;
}

QString programStyleName()
{
    return QString::fromLatin1(kStyle).toLower();
}

void useProgramLook()
{
    // Declined only now, with the application object made: a theme reads the desktop's settings
    // while it is made, and qt5ct, when it may not, leaves some of its style hints unset (the
    // order of a dialog's buttons, the keyboard's shortcuts, the cursor's blinking), which
    // crashes QDialogButtonBox.
    QGuiApplication::setDesktopSettingsAware(false);
    static QPointer<LookKeeper> keeper;
    if (!keeper) {
        registerProgramFont();
        keeper = new LookKeeper(qApp);
    }
    keeper->apply();
}
