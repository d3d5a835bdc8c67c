// The window's position over repeated starts of the real program, on an X server (Xvfb) with a
// window manager (openbox) that puts a frame around it, closed as a user closes it (wmctrl
// asks the window to close, so its close handler writes the profile).
#include "DesktopSession.h"
#include "ui/support/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRect>

QT_BEGIN_NAMESPACE
void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}
QT_END_NAMESPACE

namespace {

// Starts and closes the window in the session and reads where it was stored.
class WindowPlacement : public DesktopSession
{
protected:
    // The id of the top-level window with that title, or an empty text.
    QString WindowId(const QString& Title) const
    {
        const QStringList lines
            = Run(QStringLiteral("wmctrl"), {QStringLiteral("-l")}).value_or(QString()).split(u'\n');
        for (const QString& line : lines) {
            if (line.endsWith(u' ' + Title))
                return line.section(u' ', 0, 0);
        }
        return {};
    }

    // The geometry the window manager gives for the window: "x y width height".
    QString Geometry(const QString& Id) const
    {
        const QStringList lines = Run(QStringLiteral("wmctrl"), {QStringLiteral("-l"), QStringLiteral("-G")})
                                      .value_or(QString())
                                      .split(u'\n');
        for (const QString& line : lines) {
            const QStringList fields = line.simplified().split(u' ');
            if (fields.size() > 5 && fields[0] == Id)
                return fields.mid(2, 4).join(u' ');
        }
        return {};
    }

    // Waits until the window manager has framed and placed the window: its geometry is the
    // same on two looks in a row.
    bool WaitUntilPlaced(const QString& Id) const
    {
        QString last;
        return WaitFor([&] {
            const QString now = Geometry(Id);
            const bool same = !now.isEmpty() && now == last;
            last = now;
            return same;
        });
    }

    // Starts the window, waits until it is shown, runs WhileShown with the window's id, and
    // closes the window as a user would.
    void StartAndClose(const std::function<void(const QString& Id)>& WhileShown = [](const QString&) {})
    {
        QProcess window;
        window.setProcessEnvironment(Environment);
        window.start(QStringLiteral(KESTRUNE_WINDOW_EXECUTABLE), {});
        ASSERT_TRUE(window.waitForStarted(TimeoutMs));
        QString id;
        ASSERT_TRUE(WaitFor([&] { return !(id = WindowId(QStringLiteral("Kestrune 5.0"))).isEmpty(); }))
            << "the window did not appear";
        // The window manager frames and places it before the close request comes.
        ASSERT_TRUE(WaitUntilPlaced(id)) << "the window was not placed";
        WhileShown(id);
        ASSERT_TRUE(
            Run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), id}).has_value());
        ASSERT_TRUE(window.waitForFinished(TimeoutMs)) << "the window did not close";
    }

    QRect StoredGeometry() const
    {
        const TIniFile settings(Home.filePath(QStringLiteral(".config/Kestrune/Kestrune.ini")));
        const QString section = QStringLiteral("FormMain");
        return {settings.ReadInteger(section, QStringLiteral("Left"), -1),
            settings.ReadInteger(section, QStringLiteral("Top"), -1),
            settings.ReadInteger(section, QStringLiteral("Width"), -1),
            settings.ReadInteger(section, QStringLiteral("Height"), -1)};
    }
};

TEST_F(WindowPlacement, TheWindowKeepsItsPlaceOverRepeatedStarts)
{
    StartAndClose();
    const QRect first = StoredGeometry();
    // A first start places the window a quarter of the 1280 by 1024 screen from its edges.
    EXPECT_EQ(first.topLeft(), QPoint(320, 256));
    for (int restart = 1; restart <= 3; ++restart) {
        StartAndClose();
        EXPECT_EQ(StoredGeometry(), first) << "after restart " << restart;
    }
}

// Moved and resized through the window manager, as a user drags it, the window keeps its new
// place and size from then on.
TEST_F(WindowPlacement, AWindowMovedByTheUserKeepsItsNewPlace)
{
    StartAndClose([this](const QString& id) {
        ASSERT_TRUE(Run(QStringLiteral("wmctrl"),
            {QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-e"),
                QStringLiteral("0,100,150,900,600")})
                        .has_value());
        ASSERT_TRUE(WaitFor([&] { return Geometry(id).endsWith(QStringLiteral(" 900 600")); }))
            << "the window was not resized";
        ASSERT_TRUE(WaitUntilPlaced(id));
    });
    const QRect moved = StoredGeometry();
    EXPECT_NE(moved.topLeft(), QPoint(320, 256));
    EXPECT_EQ(moved.size(), QSize(900, 600));
    for (int restart = 1; restart <= 2; ++restart) {
        StartAndClose();
        EXPECT_EQ(StoredGeometry(), moved) << "after restart " << restart;
    }
}

// The window and its frame on the X server, in its pixels: from xwininfo and the frame extents
// the window manager sets.
QRect FramedWindow(
    const std::function<std::optional<QString>(const QString&, const QStringList&)>& run, const QString& id)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).value_or(QString());
    const auto value = [&info](const char* label) {
        const QString key = QString::fromLatin1(label) + u':';
        const qsizetype at = info.indexOf(key);
        return at < 0 ? -1 : info.mid(at + key.size()).section(u'\n', 0, 0).trimmed().toInt();
    };
    const QStringList extents
        = run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")})
              .value_or(QString())
              .section(u'=', 1)
              .split(u',');
    if (extents.size() != 4)
        return {};
    const int left = extents[0].trimmed().toInt();
    const int right = extents[1].trimmed().toInt();
    const int top = extents[2].trimmed().toInt();
    const int bottom = extents[3].trimmed().toInt();
    return QRect(value("Absolute upper-left X") - left, value("Absolute upper-left Y") - top,
        value("Width") + left + right, value("Height") + top + bottom);
}

// Stored at a larger size than the screen, scaled to 200% the window is fitted to the 1280 by
// 1024 screen: its frame and title bar lie on it.
TEST_F(WindowPlacement, AScaledStartWithAStoredSizeLargerThanTheScreenStaysOnIt)
{
    const QString settingsFolder = Home.filePath(QStringLiteral(".config/Kestrune"));
    QDir().mkpath(settingsFolder);
    QFile settings(settingsFolder + QStringLiteral("/Kestrune.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[FormMain]\nWindowState=0\nTop=300\nLeft=500\nWidth=1800\nHeight=1400\n");
    settings.close();
    Environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    const QRect screen(0, 0, 1280, 1024);
    QRect framed;
    StartAndClose([&](const QString& id) {
        // Judged as a user sees it: once the window has settled on the screen, or with the last
        // geometry it had when the time is up.
        WaitFor([&] {
            framed = FramedWindow([this](const QString& program,
                                      const QStringList& arguments) { return Run(program, arguments); },
                id);
            return framed.isValid() && screen.contains(framed);
        });
    });
    ASSERT_TRUE(framed.isValid()) << "xwininfo or xprop gave no geometry";
    EXPECT_TRUE(screen.contains(framed))
        << framed.x() << ',' << framed.y() << ' ' << framed.width() << 'x' << framed.height();
}

} // namespace
