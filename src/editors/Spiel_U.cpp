#include "Spiel_U.h"

#include "EditorFrame.h"
#include "FaceShuffle.h"
#include "PictureList.h"

TSpielkarten::TSpielkarten(PictureList& facePictures, Random& random, Clock clock,
                           std::function<void()> redrawFaceUp, QWidget* parent)
    : QDialog(parent), facePictures_(facePictures), random_(random), clock_(std::move(clock)),
      redrawFaceUp_(std::move(redrawFaceUp)) {
    SetUpEditorFrame(*this);
    setWindowTitle(QStringLiteral("Spielkarten bearbeiten"));
}

void TSpielkarten::Button2Click() {
    ShufflePictures(facePictures_, random_, clock_());
    update();
    if (redrawFaceUp_)
        redrawFaceUp_();
}
