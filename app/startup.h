#pragma once

class QTranslator;

// Loads the English catalogue "Tervalink_en" (.qm) from the current working directory, if it
// is there, readable and sound in its structure (app/catalogue.h), and installs the translator
// in every case: a translator that loaded nothing translates nothing and the texts stay in
// Polish.
void installTranslation(QTranslator &translator);
