// Loads Qt's German translations so standard buttons and key names read "&Ja", "Strg+N".
#pragma once

class QCoreApplication;

// Returns false when the translation file is not installed; the program then runs untranslated.
bool LoadGermanTranslations(QCoreApplication& app);
