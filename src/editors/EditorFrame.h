// The frame both picture editors share: a fixed dialog with only a close box, centred on the
// screen, 652 x 473, in the button-face colour.
#pragma once

class QDialog;

void SetUpEditorFrame(QDialog& dialog);
