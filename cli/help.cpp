// SPDX-License-Identifier: GPL-3.0-or-later
#include "help.h"

#include "program.h"

namespace cli {

// The text ends with its own line feed, so it can be printed as it stands. Both values go through
// one arg call, which fills the places in a single pass: a percent sign and digit inside the first
// value would not be taken for a place of the second. TERVALINK_VERSION has to be a string
// literal, because QStringLiteral works on nothing else.
QString versionText()
{
    return QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram),
                                         QStringLiteral(TERVALINK_VERSION));
}

// The whole help is written by hand. The options in parseArguments carry no descriptions and
// nothing is generated from them or from kCommands, so a new command, option or exit status has to
// be added here as well. The spellings shown are also a promise: spelled() takes "--port=PORT" and
// "-p PORT" but refuses "-pPORT".
QString helpText()
{
    // All the lines join into one literal, which is a single source text for translation. Changing
    // even one space makes it a different text, and the translation has to be updated with it, or
    // the Polish is shown. Descriptions start after 24 characters, so "  ports" (7) is followed by
    // 17 spaces; a heading too long for that, like the one of restore, puts its description on the
    // next line. Backslashes meant for the reader are doubled: a single one before xHH would start
    // a hexadecimal escape in C++.
    return Text::tr(
        "Użycie: tervalink-cli [--port PORT] POLECENIE [OPCJE]\n"
        "\n"
        "Kopia zapasowa, przywracanie, sprawdzanie i podgląd Kestrologa z terminala\n"
        "albo ze skryptu. Każdy zapis kończy się potwierdzeniem przez Kestrologa albo\n"
        "widocznym błędem.\n"
        "\n"
        "Polecenia:\n"
        "  ports                 porty, które da się teraz otworzyć, po jednym w wierszu,\n"
        "                        w kolejności listy w oknie Tervalinka (pierwszy jest\n"
        "                        domyślny)\n"
        "  info                  numer seryjny, właściciel, cztery konfiguracje i jeden\n"
        "                        odczyt (bateria, kąt, wyjścia zapalników)\n"
        "  dump [-o PLIK]        parametry Kestrologa jako plik tekstowy do przeczytania\n"
        "                        i edycji (bez -o: na standardowe wyjście)\n"
        "  restore PLIK [--dry-run] [--without-snapshot]\n"
        "                        sprawdza każdą wartość pliku, zapisuje parametry, które\n"
        "                        się różnią (każdy potwierdzony przez Kestrologa), czyta\n"
        "                        je z powrotem i porównuje; --dry-run tylko pokazuje, co\n"
        "                        zostałoby zapisane; gdy nie da się zapisać kopii\n"
        "                        obecnych ustawień, nic nie wysyła, chyba że podano\n"
        "                        --without-snapshot\n"
        "  watch [--csv] [--count N]\n"
        "                        odczyty na żywo, jak w oknie, jeden wiersz na pomiar;\n"
        "                        --csv: w formacie nagrań okna wykresów; kończy\n"
        "                        Ctrl+C albo N pomiarów\n"
        "  fire para1|para2|stage2|all --yes\n"
        "                        wyzwala zapalnik; bez --yes niczego nie wysyła\n"
        "  doctor                sprawdza po kolei, co stoi na drodze do Kestrologa:\n"
        "                        adaptery USB, uprawnienia, ModemManager i brltty, czy\n"
        "                        każdy port się otwiera i odpowiada; przy każdym\n"
        "                        problemie mówi, co zrobić\n"
        "  history [--serial N]  kopie ustawień Kestrologa zapisane na tym komputerze,\n"
        "                        najnowsze najpierw, każda z tym, co zmieniło się od\n"
        "                        poprzedniej; bez --serial: Kestrologa na porcie\n"
        "\n"
        "Opcje:\n"
        "  -p, --port PORT       port (ttyUSB0, ttyACM0, ttyV0 albo ścieżka urządzenia);\n"
        "                        domyślnie pierwszy, który istnieje: zajęty albo\n"
        "                        niedostępny jest zgłaszany, nie pomijany\n"
        "  -s, --serial N        history: Kestrolog o tym numerze seryjnym, bez łączenia\n"
        "  -v, --verbose         ślad połączenia (wysłane polecenia, odebrane wiersze)\n"
        "                        na standardowe wyjście błędów\n"
        "  -h, --help            ta pomoc\n"
        "      --version         wersja programu\n"
        "\n"
        "Plik konfiguracji: jeden parametr w wierszu, \"nazwa = wartość\"; po \"#\"\n"
        "komentarz; nagłówki [Konf 1] ... grupują wiersze dla czytelnika; tekst w\n"
        "cudzysłowie jest brany dokładnie (\\\" \\\\ \\xHH). Wolno pominąć parametry.\n"
        "\n"
        "Kopie ustawień: za każdym odczytem obu stron parametrów, tuż przed pierwszym\n"
        "zapisem restore i po nim tervalink-cli, tak jak okno Tervalinka, zapisuje\n"
        "wartości Kestrologa w folderze danych użytkownika, w podfolderze jego numeru\n"
        "seryjnego; kopii takiej samej jak ostatnia nie zapisuje drugi raz. Każdą kopię\n"
        "można przywrócić poleceniem restore.\n"
        "\n"
        "Kod wyjścia:\n"
        "  0    wykonane; przy restore: każdy zapis potwierdzony, odczyt zgodny z plikiem\n"
        "  1    nie znaleziono portu albo port nie daje się otworzyć; doctor: żaden\n"
        "       Kestrolog nie odpowiedział\n"
        "  2    błędne wywołanie; fire bez --yes\n"
        "  3    pliku nie da się odczytać lub zapisać albo zawiera błędny wiersz,\n"
        "       albo restore nie może zapisać kopii obecnych ustawień (nic nie zostało\n"
        "       wysłane)\n"
        "  4    to nie jest Kestrolog albo ma inną wersję oprogramowania\n"
        "  5    Kestrolog nie odpowiedział w czasie\n"
        "  6    połączenie z portem zostało utracone w trakcie polecenia\n"
        "  7    restore: zapis niepotwierdzony albo Kestrolog ma inne wartości niż plik\n"
        "  130  przerwane przez Ctrl+C (watch kończy się wtedy kodem 0)\n"
        "\n"
        "Teksty są po polsku; przy języku innym niż polski (LC_ALL, LC_MESSAGES, LANG)\n"
        "po angielsku.\n");
}

// Unlike versionText and helpText this has no line feed at its end, so whoever prints it must end
// the line.
QString helpPointer()
{
    // The option is spelled in full because it works without a command: parseArguments returns
    // true for --help before it looks for words.
    return Text::tr("Pomoc: tervalink-cli --help");
}

} // namespace cli
