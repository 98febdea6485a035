// The settings file a first start writes when it closes: the eight keys with their defaults.
#pragma once

#include <QByteArray>

inline const QByteArray DefaultIniText = "[Einstellungen]\r\n"
                                         "DeckFile=DeckImg.lst\r\n"
                                         "SpielFile=Buchstaben.lst\r\n"
                                         "Deckblatt=0\r\n"
                                         "Anzahl Karten=20\r\n"
                                         "Anzahl Spieler=1\r\n"
                                         "Karten entfernen=0\r\n"
                                         "Automischen=1\r\n"
                                         "DeckAutoSave=1\r\n";
