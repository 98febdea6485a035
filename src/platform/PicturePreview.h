// The preview pane of the picture open dialog: the chosen file scaled to fit, its size below.
#pragma once

#include "platform/PreviewImage.h"

#include <QWidget>
#include <memory>

class QLabel;

struct PreviewDecodes;
struct PreviewOutcome;

class PicturePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int Side = 200;

    PicturePreview(PictureLoader loader, QWidget* parent = nullptr);
    // Never waits for a decode: a running one ends on its own and its result is dropped.
    ~PicturePreview() override;

    // Empties the pane and starts decoding the file off the GUI thread; the pane shows it when
    // the decode arrives, or "Keine Vorschau" for a file that does not load. One decode runs at a
    // time: a path shown meanwhile waits, and only the newest waiting one is decoded. The result
    // of any but the newest path is dropped. A folder or nothing leaves the pane empty.
    void Show(const QString& path);

    QLabel* Picture;
    QLabel* Size;

private:
    // The decoding thread's loop: decodes the waiting path until none waits.
    static void Decode(const std::shared_ptr<PreviewDecodes>& decodes);
    void Arrive(quint64 request, const PreviewOutcome& outcome);

    std::shared_ptr<PreviewDecodes> decodes_;
    quint64 newest_ = 0;
};
