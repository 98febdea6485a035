// While an editor adds pictures that take long to decode, its windows keep painting and the
// progress shows, and what the user does meanwhile is dropped: no command runs inside the add.
#include "EditorFixture.h"
#include "editors/BevelPanel.h"
#include "editors/Deck_U.h"
#include "editors/PictureGrid.h"
#include "editors/Spiel_U.h"
#include "metafile/MetafileClient.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Each picture takes the helper this long before it draws it.
constexpr int SlowMilliseconds = 400;

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// What the add let happen while it ran, seen from a timer that fires inside it.
struct DuringTheAdd {
    bool timerRan = false;
    int progress = -1;
    int gridPaints = 0;
};

class EditorBusyTest : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override {
        SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER),
                          {QStringLiteral("--test-slow"), QString::number(SlowMilliseconds)});
    }
    void TearDown() override { SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER)); }

    QStringList SlowPictures(int count) {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            const QString path = Path(QStringLiteral("langsam%1.svg").arg(i));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">)"
                       R"(<rect width="120" height="80" fill="#2080c0"/></svg>)");
            files << path;
        }
        return files;
    }

    // Runs add on the editor while a timer inside it asks for a repaint of the grid and sends
    // the user's input: Escape, the close box and a click on the first picture.
    DuringTheAdd AddWhileTheUserActs(TEditorWindow& editor, const std::function<void()>& add) {
        DuringTheAdd seen;
        PaintCounter gridPaints(editor.Grid->PB);
        bool adding = true;
        QTimer::singleShot(SlowMilliseconds / 4, &editor, [&] {
            if (!adding)
                return;
            seen.timerRan = true;
            seen.progress = editor.ProgBar->value();
            const int before = gridPaints.paints;
            editor.Grid->Repaint();
            QTest::keyClick(&editor, Qt::Key_Escape);
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QApplication::sendEvent(&editor, &close);
            const QPoint first = editor.Grid->FrameRect(0).center();
            QTest::mouseMove(editor.Grid->PB, first);
            QTest::mouseRelease(editor.Grid->PB, Qt::LeftButton, Qt::NoModifier, first);
            // The repaint comes from the event loop, while the add still runs.
            QTimer::singleShot(SlowMilliseconds / 8, &editor, [&, before] {
                if (adding)
                    seen.gridPaints = gridPaints.paints - before;
            });
        });
        add();
        adding = false;
        return seen;
    }
};

void ExpectPaintedAndInputDropped(const DuringTheAdd& seen, const TEditorWindow& editor,
                                  int pictures) {
    EXPECT_TRUE(seen.timerRan) << "no timer ran while the pictures were added";
    EXPECT_GE(seen.progress, 1);
    EXPECT_LE(seen.progress, pictures);
    EXPECT_GT(seen.gridPaints, 0) << "the grid did not repaint while the pictures were added";
    // Neither Escape nor the close box closed the editor, and the click selected nothing.
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.Grid->Selection.empty());
}

TEST_F(EditorBusyTest, TheCardBackEditorPaintsAndDropsInputWhileItAdds) {
    backs = Pictures(2);
    TDeckkarten editor(session, dialogs);
    editor.show();
    const QStringList files = SlowPictures(4);
    dialogs.AnswerPictures(files);
    const DuringTheAdd seen = AddWhileTheUserActs(editor, [&] { editor.Button4Click(); });
    ExpectPaintedAndInputDropped(seen, editor, 4);
    EXPECT_EQ(backs.Count(), 6);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(editor.Pan1->isVisible());
}

TEST_F(EditorBusyTest, TheCardFaceEditorPaintsAndDropsInputWhileItAdds) {
    faces = Pictures(2);
    TSpielkarten editor(session, dialogs);
    editor.show();
    const QStringList files = SlowPictures(4);
    dialogs.AnswerPictures(files);
    const DuringTheAdd seen = AddWhileTheUserActs(editor, [&] { editor.Button3Click(); });
    ExpectPaintedAndInputDropped(seen, editor, 4);
    EXPECT_EQ(faces.Count(), 6);
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
