#include "ui/framework/theme.h"

#include "ui/framework/icons.h"

#include <QApplication>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QToolBar>

namespace notavio {
namespace {

constexpr int kToolIconSize = 22;
constexpr QSize kMenuItemPadding(12, 4);

QString ResolveShades(QString styleSheet)
{
    static const QRegularExpression shade(R"(shade\((\d+)\))");
    for (auto match = shade.match(styleSheet); match.hasMatch(); match = shade.match(styleSheet))
        styleSheet.replace(match.captured(), GetShade(match.captured(1).toInt() / 100.0).name());
    return styleSheet;
}

// Only the application itself is sure to hear of a new palette.
class CThemeWatcher : public QObject {
    Q_OBJECT

public:
    static CThemeWatcher& Get()
    {
        static auto* watcher = new CThemeWatcher;
        return *watcher;
    }

signals:
    void Changed();

private:
    CThemeWatcher() : QObject(qApp) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp)
            emit Changed();
        return false;
    }
};

// Fusion with more room in its menus and without its old pictures.
class CPlainStyle : public QProxyStyle {
public:
    CPlainStyle() : QProxyStyle("fusion") {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 0 : QProxyStyle::styleHint(hint, option, widget, data);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        return type == CT_MenuItem ? size + kMenuItemPadding : size;
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (icon) {
        case SP_MessageBoxInformation: return LoadIcon("information");
        case SP_MessageBoxQuestion: return LoadIcon("question");
        case SP_MessageBoxWarning: return LoadIcon("warning");
        case SP_MessageBoxCritical: return LoadIcon("error");
        default: return QProxyStyle::standardIcon(icon, option, widget);
        }
    }
};

} // namespace

void ApplyApplicationTheme()
{
    const QColor fallbackWindowColor(0xEF, 0xEF, 0xEF);
    QPalette palette = QApplication::palette();
    if (QApplication::style()->name() != "fusion")
        return;
    QApplication::setStyle(new CPlainStyle);
    if (palette.color(QPalette::Window) != fallbackWindowColor)
        return;
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF9));
    palette.setColor(QPalette::Button, QColor(0xF7, 0xF7, 0xF9));
    palette.setColor(QPalette::Highlight, QColor(0x2F, 0x6F, 0xDE));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role, QColor(0x24, 0x27, 0x2E));
    QApplication::setPalette(palette);
}

bool IsDarkTheme()
{
    const QPalette palette = QApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor GetShade(double amount)
{
    const QColor from = QApplication::palette().color(QPalette::Window);
    const QColor to = QApplication::palette().color(QPalette::WindowText);
    const auto mix = [amount](int a, int b) { return qRound(a + (b - a) * amount); };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

QColor GetDeskColor()
{
    return IsDarkTheme() ? GetShade(0.12) : QColor(204, 204, 204);
}

void StyleToolBar(QToolBar& bar)
{
    bar.setIconSize({kToolIconSize, kToolIconSize});
    SetThemedStyle(bar, R"(
        QToolBar { background: shade(0); border: none; border-bottom: 1px solid shade(14); padding: 3px 6px; }
        QToolBar::separator { background: shade(14); width: 1px; margin: 7px 6px; }
        QToolButton { border: none; border-radius: 6px; padding: 5px; margin: 0 1px; }
        QToolButton:hover { background: shade(8); }
        QToolButton:pressed, QToolButton:checked { background: shade(15); })");
}

void SetThemedStyle(QWidget& widget, const QString& styleSheet)
{
    const auto apply = [&widget, styleSheet] { widget.setStyleSheet(ResolveShades(styleSheet)); };
    apply();
    QObject::connect(&CThemeWatcher::Get(), &CThemeWatcher::Changed, &widget, apply);
}

} // namespace notavio

#include "theme.moc"
