<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>Tervalink</name>
    <message>
        <source>Tervalink</source>
        <translation>Tervalink</translation>
    </message>
    <message>
        <source>Numer seryjny Kestrologa</source>
        <translation>Kestrolog serial number</translation>
    </message>
    <message>
        <source>Numer seryjny</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Zapalniki</source>
        <translation>Igniters</translation>
    </message>
    <message>
        <source>Zapalnik od spadochronu-pilota
oznaczony na Kestrologze jako PAR1</source>
        <translation>Pilot parachute igniter,
marked PAR1 on the Kestrolog</translation>
    </message>
    <message>
        <source>Spadochron-pilot</source>
        <translation>Pilot parachute</translation>
    </message>
    <message>
        <source>Wyzwolenie zapalnika od spadochronu-pilota</source>
        <translation>Fire the pilot parachute igniter</translation>
    </message>
    <message>
        <source>Odpal</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>Zapalnik od głównego spadochronu
oznaczony na Kestrologze jako PAR2</source>
        <translation>Main parachute igniter,
marked PAR2 on the Kestrolog</translation>
    </message>
    <message>
        <source>Spadochron główny</source>
        <translation>Main parachute</translation>
    </message>
    <message>
        <source>Wyzwolenie zapalnika od spadochronu głównego</source>
        <translation>Fire the main parachute igniter</translation>
    </message>
    <message>
        <source>Zapalnik od drugiego stopnia rakiety
oznaczony na Kestrologze jako STG2</source>
        <translation>Second stage igniter,
marked STG2 on the Kestrolog</translation>
    </message>
    <message>
        <source>Drugi stopień rakiety</source>
        <translation>Second stage</translation>
    </message>
    <message>
        <source>Wyzwolenie zapalnika wyzwalającego drugi stopień rakiety</source>
        <translation>Fire the igniter that lights the rocket&apos;s second stage</translation>
    </message>
    <message>
        <source>Wyzwolenie wszystkich zapalników po kolei</source>
        <translation>Fire all igniters one after another</translation>
    </message>
    <message>
        <source>Odpal wszystkie po kolei</source>
        <translation>Fire all in sequence</translation>
    </message>
    <message>
        <source>Opcje</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>A_0_g</source>
        <translation>A_0_g</translation>
    </message>
    <message>
        <source>Dana konfiguracyjna
- korekcja wskazań akcelerometru w osi X</source>
        <translation>Configuration value
- X-axis accelerometer correction</translation>
    </message>
    <message>
        <source>Y_0_g</source>
        <translation>Y_0_g</translation>
    </message>
    <message>
        <source>Dana konfiguracyjna
- korekcja wskazań akcelerometru w osi Y</source>
        <translation>Configuration value
- Y-axis accelerometer correction</translation>
    </message>
    <message>
        <source>Z_0_g</source>
        <translation>Z_0_g</translation>
    </message>
    <message>
        <source>Dana konfiguracyjna
- korekcja wskazań akcelerometru w osi Z</source>
        <translation>Configuration value
- Z-axis accelerometer correction</translation>
    </message>
    <message>
        <source>Ha_0_g</source>
        <translation>Ha_0_g</translation>
    </message>
    <message>
        <source>Dana konfiguracyjna
- korekcja wskazań akcelerometru
mierzącego wysokie przyspieszenia</source>
        <translation>Configuration value
- correction of the high-g
accelerometer</translation>
    </message>
    <message>
        <source>T offset</source>
        <translation>T offset</translation>
    </message>
    <message>
        <source>Dana konfiguracyjna
- korekcja wskazań czujnika temperatury</source>
        <translation>Configuration value
- temperature sensor correction</translation>
    </message>
    <message>
        <source>Konf 1</source>
        <translation>Conf 1</translation>
    </message>
    <message>
        <source>Spadochron główny [m]</source>
        <translation>Main parachute [m]</translation>
    </message>
    <message>
        <source>Wysokość, na której powinien zostać
wyzwolony spadochron główny</source>
        <translation>Altitude at which the main
parachute should be deployed</translation>
    </message>
    <message>
        <source>Wysokość wyrzutni [m]</source>
        <translation>Launch pad height [m]</translation>
    </message>
    <message>
        <source>Wysokość wyrzutni</source>
        <translation>Launch pad height</translation>
    </message>
    <message>
        <source>Opóźnienie zapalnika drugiego stopnia [s]</source>
        <translation>Second stage igniter delay [s]</translation>
    </message>
    <message>
        <source>Opóźnienie pomiędzy wykryciem końca
pracy silnika pierwszego stopnia a
odpaleniem silnika drugiego stopnia</source>
        <translation>Delay between detecting burnout
of the first stage motor and
igniting the second stage motor</translation>
    </message>
    <message>
        <source>Maksymalna prędkość opadania rakiety [m/s]</source>
        <translation>Maximum rocket descent rate [m/s]</translation>
    </message>
    <message>
        <source>Prędkość opadania rakiety, powyżej której
nastąpi awaryjne wyzwolenie spadochronu
głównego (0 - wyłączenie algorytmu)</source>
        <translation>Descent rate above which the main
parachute is deployed as an emergency
measure (0 - feature disabled)</translation>
    </message>
    <message>
        <source>Konf 2</source>
        <translation>Conf 2</translation>
    </message>
    <message>
        <source>Konf 3</source>
        <translation>Conf 3</translation>
    </message>
    <message>
        <source>Konf 4</source>
        <translation>Conf 4</translation>
    </message>
    <message>
        <source>Zapisz zmiany opcji</source>
        <translation>Save option changes</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Dane właściciela</source>
        <translation>Owner details</translation>
    </message>
    <message>
        <source>Zapis zmian w imieniu i nazwisku właściciela rakiety</source>
        <translation>Save changes to the rocket owner&apos;s name</translation>
    </message>
    <message>
        <source>Imię i nazwisko właściciela rakiety zapisywane
jest w każdym pliku z pomiarami na karcie SD,
przydatne w przypadku zgubienia rakiety</source>
        <translation>The rocket owner&apos;s name is written
to every measurement file on the SD card,
useful if the rocket is lost</translation>
    </message>
    <message>
        <source>Numer telefonu właściciela rakiety zapisywane
jest w każdym pliku z pomiarami na karcie SD,
przydatne w przypadku zgubienia rakiety</source>
        <translation>The rocket owner&apos;s phone number is written
to every measurement file on the SD card,
useful if the rocket is lost</translation>
    </message>
    <message>
        <source>Zapis zmian w numerze telefonu właściciela rakiety</source>
        <translation>Save changes to the rocket owner&apos;s phone number</translation>
    </message>
    <message>
        <source>Numer telefonu właściciela</source>
        <translation>Owner&apos;s phone number</translation>
    </message>
    <message>
        <source>Imię i Nazwisko właściciela</source>
        <translation>Owner&apos;s full name</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Przeskanuj ponownie</source>
        <translation>Scan again</translation>
    </message>
    <message>
        <source>Ponowne przeskanowanie
wszystkich portów w komputerze</source>
        <translation>Scan all ports
of this computer again</translation>
    </message>
    <message>
        <source>Przeskanuj</source>
        <translation>Rescan</translation>
    </message>
    <message>
        <source>Numer portu, z którym ma
zostać połączony Tervalink</source>
        <translation>The port Tervalink
should connect to</translation>
    </message>
    <message>
        <source>Numer portu</source>
        <translation>Port number</translation>
    </message>
    <message>
        <source>Połączenie z aktualnie wybranym portem</source>
        <translation>Connect to the selected port</translation>
    </message>
    <message>
        <source>Połącz</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; color:#000000;&quot;&gt;NIE POŁĄCZONY&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; color:#000000;&quot;&gt;NOT CONNECTED&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Dane odczytane</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>Bateria</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Napięcie na baterii
(standardowe ogniwo litowo-polimerowe
powinno mieć napięcie w zakresie 3,6-4,2 V)</source>
        <translation>Battery voltage
(a standard lithium polymer cell
should read between 3.6 and 4.2 V)</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Kąt</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Kąt, pod którym Kestrolog jest ustawiony do poziomu,
powinien być na poziomie 88-89 stopni
gdy Kestrolog ustawiony jest pionowo</source>
        <translation>Angle between the Kestrolog and the horizontal,
should be about 88-89 degrees
when the Kestrolog stands upright</translation>
    </message>
    <message>
        <source>º</source>
        <translation>º</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Aktualnie mierzone przyspieszenie w osi X,
powinno wynosić 1 g, gdy
Kestrolog jest ustawiony pionowo</source>
        <translation>Current acceleration along the X axis,
should read 1 g when
the Kestrolog stands upright</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Aktualnie mierzone przyspieszenie w osi Y,
powinno wynosić 0 g,
gdy Kestrolog jest ustawiony pionowo</source>
        <translation>Current acceleration along the Y axis,
should read 0 g
when the Kestrolog stands upright</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>Aktualnie mierzone przyspieszenie w osi Z,
powinno wynosić 0 g,
gdy Kestrolog jest ustawiony pionowo</source>
        <translation>Current acceleration along the Z axis,
should read 0 g
when the Kestrolog stands upright</translation>
    </message>
    <message>
        <source>Ha</source>
        <translation>Ha</translation>
    </message>
    <message>
        <source>Aktualnie mierzone przyspieszenie w osi X
akcelerometru mierzącego wysokie przyspieszenia,
powinno wynosić 1 g, gdy
Kestrolog jest ustawiony pionowo</source>
        <translation>Current X-axis acceleration
from the high-g accelerometer,
should read 1 g when
the Kestrolog stands upright</translation>
    </message>
    <message>
        <source>Temp</source>
        <translation>Temp</translation>
    </message>
    <message>
        <source>Aktualnie mierzona temperatura</source>
        <translation>Current temperature</translation>
    </message>
    <message>
        <source>ºC</source>
        <translation>ºC</translation>
    </message>
    <message>
        <source>Ciśnienie</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Aktualnie mierzone ciśnienie</source>
        <translation>Current air pressure</translation>
    </message>
    <message>
        <source>Pa</source>
        <translation>Pa</translation>
    </message>
    <message>
        <source>Plik</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Zakończ</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>O programie</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Niektóre dane nie zostały zapisane poprawnie.

Upewnij się, że używasz właściwej wersji Tervalinka dla twojego Kestrologa
i spróbuj zapisać je jeszcze raz po ponownym uruchomieniu Kestrologa.

Jeśli mimo wszystko problem będzie się powtarzał skontaktuj się z konstruktorem:
</source>
        <translation>Some data were not saved correctly.

Make sure you are using the right version of Tervalink for your Kestrolog
and try saving again after restarting the Kestrolog.

If the problem persists, please contact the designer:
</translation>
    </message>
    <message>
        <source>Kestrolog nie podłączony,
nie można zapisać zmian.</source>
        <translation>Kestrolog not connected,
changes cannot be saved.</translation>
    </message>
    <message>
        <source>Dane zapisane poprawnie.</source>
        <translation>Data saved successfully.</translation>
    </message>
    <message>
        <source>Dane zapisane poprawnie</source>
        <translation>Data saved successfully</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz wyzwolić zapalnik
podłączony do wyjścia PAR1?</source>
        <translation>Are you sure you want to fire the igniter
connected to output PAR1?</translation>
    </message>
    <message>
        <source>Tak, wyzwól zapalnik</source>
        <translation>Yes, fire the igniter</translation>
    </message>
    <message>
        <source>Nie, nie wyzwalaj zapalnika</source>
        <translation>No, don&apos;t fire</translation>
    </message>
    <message>
        <source>Kestrolog nie podłączony,
nie można wyzwolić zapalnika.</source>
        <translation>Kestrolog not connected,
the igniter cannot be fired.</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz wyzwolić zapalnik
podłączony do wyjścia PAR2?</source>
        <translation>Are you sure you want to fire the igniter
connected to output PAR2?</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz wyzwolić zapalnik
podłączony do wyjścia STG2?</source>
        <translation>Are you sure you want to fire the igniter
connected to output STG2?</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz wyzwolić wszystkie zapalniki?</source>
        <translation>Are you sure you want to fire all igniters?</translation>
    </message>
    <message>
        <source>Tak, wyzwól zapalniki</source>
        <translation>Yes, fire the igniters</translation>
    </message>
    <message>
        <source>Nie, nie wyzwalaj zapalników</source>
        <translation>No, don&apos;t fire them</translation>
    </message>
    <message>
        <source>Kestrolog nie podłączony,
nie można wyzwolić zapalników.</source>
        <translation>Kestrolog not connected,
the igniters cannot be fired.</translation>
    </message>
    <message>
        <source>Tervalink, wersja </source>
        <translation>Tervalink, version </translation>
    </message>
    <message>
        <source>skompilowano </source>
        <translation>built </translation>
    </message>
    <message>
        <source>Tervalink - program konfiguracyjny rejestratora Kestrolog
Autorzy: zespół projektu Tervalink
Zgłoszenia błędów i pytania: %1
Wolne oprogramowanie na licencji GPL-3.0-or-later, bez żadnej gwarancji

Program Tervalink służy do konfigurowania parametrów w rejestratorze danych &quot;Kestrolog&quot;.
</source>
        <translation>Tervalink - configuration program for the Kestrolog recorder
Authors: the Tervalink project team
Bug reports and questions: %1
Free software under the GPL-3.0-or-later licence, without any warranty

Tervalink is used to configure the parameters of the &quot;Kestrolog&quot; flight data recorder.
</translation>
    </message>
    <message>
        <source>Pomoc programu Tervalink

Program Tervalink służy do konfigurowania parametrów w rejestratorze danych &quot;Kestrolog&quot;.
Aby połączyć się z Kestrologem należy wykonać następujące czynności w podanej kolejności:
1. Podłączyć Kestrolog poprzez kabel USB do komputera,
2. Włączyć program Tervalink,
3. Wybrać port, do którego dołączony jest Kestrolog. Zwykle właściwy port powinien być wybrany od razu po włączeniu programu, jeśli jednak tak nie jest lub program włączono przed podłączeniem Kestrologa należy kliknąć przycisk &quot;Przeskanuj&quot; i spróbować połączyć się z właściwym portem. Zwykle powinien być jeden wykryty port,
Jeśli na liście jest więcej niż jeden port, można kliknąć prawym przyciskiem myszki na &quot;Mój Komputer&quot; i z rozwijanej listy wybrać &quot;Właściwości&quot;, dalej &quot;Zaawansowane ustawienia systemu&quot; i w zakładkce &quot;Sprzęt&quot; kliknąć przycisk &quot;Menedżer urządzeń&quot;. Z listy rozwinąć pozycję &quot;Porty (COM i LPT)&quot; - port, do którego jest podłączony Kestrolog będzie miał nazwę rozpoczynającą się od &quot;USB Serial Port&quot;,
4. Kliknąć przycisk &quot;Połącz&quot;,
5. Kestrolog automatycznie zostanie wykryty i połączy się z programem Tervalink</source>
        <translation>Tervalink help

Tervalink is used to configure the parameters of the &quot;Kestrolog&quot; flight data recorder.
To connect to the Kestrolog, carry out the following steps in this order:
1. Connect the Kestrolog to the computer with a USB cable,
2. Start Tervalink,
3. Select the port the Kestrolog is connected to. The right port is usually selected as soon as the program starts; if it is not, or if the program was started before the Kestrolog was connected, click the &quot;Rescan&quot; button and try to connect to the right port. Usually exactly one port should be found,
If there is more than one port in the list, right-click &quot;My Computer&quot;, choose &quot;Properties&quot; from the menu, then &quot;Advanced system settings&quot;, and on the &quot;Hardware&quot; tab click the &quot;Device Manager&quot; button. Expand &quot;Ports (COM &amp; LPT)&quot; in the list - the port the Kestrolog is connected to has a name beginning with &quot;USB Serial Port&quot;,
4. Click the &quot;Connect&quot; button,
5. The Kestrolog is detected automatically and connects to Tervalink</translation>
    </message>
    <message>
        <source>Nie rozpoznano typu urządzenia</source>
        <translation>Device type not recognised</translation>
    </message>
    <message>
        <source>Nie rozpoznano polecenia</source>
        <translation>Command not recognised</translation>
    </message>
    <message>
        <source>Nie rozpoznano Kestrologa.</source>
        <translation>Kestrolog not recognised.</translation>
    </message>
    <message>
        <source>Nie rozpoznano prawidłowej wersji Kestrologa.
Wersja Kestrologa, którą używasz, to </source>
        <translation>This Kestrolog version is not supported.
The Kestrolog version you are using is </translation>
    </message>
    <message>
        <source>Upewnij się, czy używasz najnowszej wersji Tervalinka.</source>
        <translation>Make sure you are using the latest version of Tervalink.</translation>
    </message>
    <message>
        <source>KESTROLOG POŁĄCZONY</source>
        <translation>KESTROLOG CONNECTED</translation>
    </message>
    <message>
        <source>Polaczono z Kestrologem</source>
        <translation>Connected to Kestrolog</translation>
    </message>
    <message>
        <source>Polaczono</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>PORT POŁĄCZONY</source>
        <translation>PORT CONNECTED</translation>
    </message>
    <message>
        <source>Rozłącz</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Blad</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Rozlaczono</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>NIE POŁĄCZONY</source>
        <translation>NOT CONNECTED</translation>
    </message>
    <message>
        <source>Utracono połączenie z portem</source>
        <translation>Connection to the port lost</translation>
    </message>
    <message>
        <source>%1: „%2”, dozwolone: %3</source>
        <translation>%1: “%2”, allowed: %3</translation>
    </message>
    <message>
        <source>Nic nie zostało zapisane: te pola mają niedokończone wartości.

%1

Uzupełnij je i zapisz jeszcze raz.</source>
        <translation>Nothing was saved: these fields hold unfinished values.

%1

Complete them and save again.</translation>
    </message>
    <message>
        <source>od -999 do 999</source>
        <translation>-999 to 999</translation>
    </message>
    <message>
        <source>od 10 do 999</source>
        <translation>10 to 999</translation>
    </message>
    <message>
        <source>od 0 do 99 (jedna lub dwie cyfry)</source>
        <translation>0 to 99 (one or two digits)</translation>
    </message>
    <message>
        <source>od 1 do 9 (jedna cyfra)</source>
        <translation>1 to 9 (one digit)</translation>
    </message>
    <message>
        <source>od 0 do 999 (0 wyłącza tę ochronę)</source>
        <translation>0 to 999 (0 switches this protection off)</translation>
    </message>
    <message>
        <source>od 0 do 99999</source>
        <translation>0 to 99999</translation>
    </message>
    <message>
        <source>nieznany znak po \ w cudzysłowie (dozwolone \&quot; \\ \xHH)</source>
        <translation>unknown character after \ in quotes (allowed: \&quot; \\ \xHH)</translation>
    </message>
    <message>
        <source>brak cudzysłowu zamykającego</source>
        <translation>closing quote missing</translation>
    </message>
    <message>
        <source>Tylko do odczytu; &quot;restore&quot; ich nie zapisuje:</source>
        <translation>Read only; &quot;restore&quot; does not write them:</translation>
    </message>
    <message>
        <source>nagłówek grupy ma postać [nazwa]</source>
        <translation>a group heading has the form [name]</translation>
    </message>
    <message>
        <source>oczekiwano wiersza &quot;nazwa = wartość&quot;</source>
        <translation>expected a line &quot;name = value&quot;</translation>
    </message>
    <message>
        <source>po cudzysłowie zamykającym może stać tylko komentarz</source>
        <translation>only a comment may follow the closing quote</translation>
    </message>
    <message>
        <source>nieznany parametr &quot;%1&quot;</source>
        <translation>unknown parameter &quot;%1&quot;</translation>
    </message>
    <message>
        <source>parametr &quot;%1&quot; jest tylko do odczytu</source>
        <translation>parameter &quot;%1&quot; is read only</translation>
    </message>
    <message>
        <source>parametr &quot;%1&quot; drugi raz (pierwszy raz w wierszu %2)</source>
        <translation>parameter &quot;%1&quot; a second time (first in line %2)</translation>
    </message>
    <message>
        <source>%1 = %2: dozwolone %3 (%4)</source>
        <translation>%1 = %2: allowed %3 (%4)</translation>
    </message>
    <message>
        <source>zapalnik podłączony do wyjścia PAR1 (spadochron-pilot)</source>
        <translation>the igniter connected to output PAR1 (pilot parachute)</translation>
    </message>
    <message>
        <source>zapalnik podłączony do wyjścia PAR2 (spadochron główny)</source>
        <translation>the igniter connected to output PAR2 (main parachute)</translation>
    </message>
    <message>
        <source>zapalnik podłączony do wyjścia STG2 (drugi stopień)</source>
        <translation>the igniter connected to output STG2 (second stage)</translation>
    </message>
    <message>
        <source>wszystkie zapalniki po kolei: PAR1, PAR2 i STG2</source>
        <translation>all igniters in turn: PAR1, PAR2 and STG2</translation>
    </message>
    <message>
        <source>brak wartości po %1</source>
        <translation>no value after %1</translation>
    </message>
    <message>
        <source>nieznana opcja %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>nie podano polecenia</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>nieznane polecenie &quot;%1&quot;</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 potrzebuje jednego argumentu</source>
        <translation>%1 needs one argument</translation>
    </message>
    <message>
        <source>%1 nie przyjmuje argumentów</source>
        <translation>%1 takes no arguments</translation>
    </message>
    <message>
        <source>opcja %1 dotyczy tylko polecenia %2</source>
        <translation>option %1 belongs to the command %2 only</translation>
    </message>
    <message>
        <source>polecenie ports nie przyjmuje --port</source>
        <translation>the command ports takes no --port</translation>
    </message>
    <message>
        <source>--count wymaga liczby większej od 0</source>
        <translation>--count needs a number above 0</translation>
    </message>
    <message>
        <source>fire: wyjście para1, para2, stage2 albo all, nie &quot;%1&quot;</source>
        <translation>fire: output para1, para2, stage2 or all, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>przekroczony czas: Kestrolog nie odpowiedział w ciągu %1 s (czekano na %2)</source>
        <translation>timed out: the Kestrolog did not answer within %1 s (waiting for %2)</translation>
    </message>
    <message>
        <source>przerwano</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>nie znaleziono portu, który da się otworzyć</source>
        <translation>no port found that opens</translation>
    </message>
    <message>
        <source>identyfikację (ATI)</source>
        <translation>the identification (ATI)</translation>
    </message>
    <message>
        <source>parametry (ATP1, ATP2)</source>
        <translation>the parameters (ATP1, ATP2)</translation>
    </message>
    <message>
        <source>(brak)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Kestrolog, oprogramowanie %1</source>
        <translation>Kestrolog, firmware %1</translation>
    </message>
    <message>
        <source>Numer seryjny: %1</source>
        <translation>Serial number: %1</translation>
    </message>
    <message>
        <source>pomiar (ATS1)</source>
        <translation>a measurement (ATS1)</translation>
    </message>
    <message>
        <source>Konfiguracja Kestrologa zapisana przez tervalink-cli %1.
Numer seryjny %2, oprogramowanie %3.

Jeden parametr w wierszu: nazwa = wartość; po # komentarz: pole w oknie Tervalinka
i dozwolone wartości. Tekst w cudzysłowie jest zapisywany dokładnie tak, jak stoi.
&quot;tervalink-cli restore PLIK&quot; zapisuje do Kestrologa parametry, które się różnią.</source>
        <translation>Kestrolog configuration saved by tervalink-cli %1.
Serial number %2, firmware %3.

One parameter per line: name = value; after # a comment: the field in the Tervalink
window and the values allowed. Text in quotes is written exactly as it stands.
&quot;tervalink-cli restore FILE&quot; writes the parameters that differ to the Kestrolog.</translation>
    </message>
    <message>
        <source>nie można zapisać pliku %1: %2</source>
        <translation>cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>nie można odczytać pliku %1: %2</source>
        <translation>cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>plik zawiera błędy; nic nie zostało wysłane</source>
        <translation>the file has errors; nothing was sent</translation>
    </message>
    <message>
        <source>plik %1 nie zawiera żadnego parametru; nic nie zostało wysłane</source>
        <translation>the file %1 holds no parameter; nothing was sent</translation>
    </message>
    <message>
        <source>bez zmian</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <source>zostałby zapisany (teraz %1)</source>
        <translation>would be written (now %1)</translation>
    </message>
    <message>
        <source>zapisany i potwierdzony (było %1)</source>
        <translation>written and confirmed (was %1)</translation>
    </message>
    <message>
        <source>NIEPOTWIERDZONY (było %1)</source>
        <translation>NOT CONFIRMED (was %1)</translation>
    </message>
    <message>
        <source>NIEPOTWIERDZONY: połączenie utracone w trakcie zapisu, nie wiadomo, czy Kestrolog go przyjął (było %1)</source>
        <translation>NOT CONFIRMED: the connection was lost during the write, the Kestrolog may or may not have taken it (was %1)</translation>
    </message>
    <message>
        <source>NIEWYSŁANY (jest %1)</source>
        <translation>NOT SENT (is %1)</translation>
    </message>
    <message>
        <source>ODCZYTANO INNĄ WARTOŚĆ: %1</source>
        <translation>READ BACK A DIFFERENT VALUE: %1</translation>
    </message>
    <message>
        <source>potwierdzone %1, niepotwierdzone %2, niewysłane %3</source>
        <translation>confirmed %1, not confirmed %2, not sent %3</translation>
    </message>
    <message>
        <source>odczyt kontrolny (ATP1, ATP2)</source>
        <translation>the read-back (ATP1, ATP2)</translation>
    </message>
    <message>
        <source>nie wszystko zostało zapisane: niepotwierdzone %1, różne po odczycie %2</source>
        <translation>not everything was written: not confirmed %1, different when read back %2</translation>
    </message>
    <message>
        <source>pomiar</source>
        <translation>a measurement</translation>
    </message>
    <message>
        <source>Nic nie zostało wysłane. Z opcją --yes tervalink-cli wyśle %1 i wyzwoli: %2.</source>
        <translation>Nothing was sent. With --yes tervalink-cli sends %1 and fires %2.</translation>
    </message>
    <message>
        <source>Wysłano %1: %2.</source>
        <translation>Sent %1: %2.</translation>
    </message>
    <message>
        <source>Pomoc: tervalink-cli --help</source>
        <translation>Help: tervalink-cli --help</translation>
    </message>
    <message>
        <source>Pomoc programu Tervalink

Program Tervalink służy do konfigurowania parametrów w rejestratorze danych &quot;Kestrolog&quot;.
Aby połączyć się z Kestrologem należy wykonać następujące czynności w podanej kolejności:
1. Podłączyć Kestrolog poprzez kabel USB do komputera,
2. Włączyć program Tervalink,
3. Wybrać port, do którego dołączony jest Kestrolog. Zwykle właściwy port powinien być wybrany od razu po włączeniu programu, jeśli jednak tak nie jest lub program włączono przed podłączeniem Kestrologa należy kliknąć przycisk &quot;Przeskanuj&quot; i spróbować połączyć się z właściwym portem. Zwykle powinien być jeden wykryty port,
Jeśli na liście jest więcej niż jeden port, należy odłączyć Kestrolog, kliknąć przycisk &quot;Przeskanuj&quot; i sprawdzić, który port zniknął z listy - to port Kestrologa, o nazwie zaczynającej się od &quot;ttyUSB&quot; lub &quot;ttyACM&quot;. Potem podłączyć Kestrolog z powrotem i jeszcze raz kliknąć &quot;Przeskanuj&quot;,
Jeśli lista pozostaje pusta, a pasek stanu mówi o braku uprawnień (grupa dialout), należy dodać swoje konto do grupy &quot;dialout&quot; poleceniem &quot;sudo usermod -aG dialout $USER&quot;, wylogować się i zalogować ponownie. Jeśli port Kestrologa pojawia się tylko na chwilę i znika, zajmuje go program &quot;brltty&quot; (obsługa monitorów brajlowskich) - jeśli nie jest używany, można go usunąć poleceniem &quot;sudo apt remove brltty&quot;. Jeśli pierwsze połączenie tuż po podłączeniu Kestrologa się nie udaje, port sprawdza program &quot;ModemManager&quot; - należy odczekać 10 sekund i spróbować ponownie,
4. Kliknąć przycisk &quot;Połącz&quot;,
5. Kestrolog automatycznie zostanie wykryty i połączy się z programem Tervalink</source>
        <translation>Tervalink help

Tervalink is used to configure the parameters of the &quot;Kestrolog&quot; flight data recorder.
To connect to the Kestrolog, carry out the following steps in this order:
1. Connect the Kestrolog to the computer with a USB cable,
2. Start Tervalink,
3. Select the port the Kestrolog is connected to. The right port is usually selected as soon as the program starts; if it is not, or if the program was started before the Kestrolog was connected, click the &quot;Rescan&quot; button and try to connect to the right port. Usually exactly one port should be found,
If there is more than one port in the list, unplug the Kestrolog, click the &quot;Rescan&quot; button and see which port has gone from the list - that is the Kestrolog&apos;s port, with a name beginning with &quot;ttyUSB&quot; or &quot;ttyACM&quot;. Then plug the Kestrolog in again and click &quot;Rescan&quot; once more,
If the list stays empty and the status bar says you have no permission (dialout group), add your account to the &quot;dialout&quot; group with the command &quot;sudo usermod -aG dialout $USER&quot;, then log out and log in again. If the Kestrolog&apos;s port appears only for a moment and vanishes, the program &quot;brltty&quot; (support for Braille displays) takes it - if you do not use it, remove it with the command &quot;sudo apt remove brltty&quot;. If the first connection right after plugging the Kestrolog in fails, the program &quot;ModemManager&quot; is probing the port - wait 10 seconds and try again,
4. Click the &quot;Connect&quot; button,
5. The Kestrolog is detected automatically and connects to Tervalink</translation>
    </message>
    <message>
        <source>Tak, zamknij bez zapisywania</source>
        <translation>Yes, close without saving</translation>
    </message>
    <message>
        <source>Nie, nie zamykaj programu</source>
        <translation>No, don&apos;t close</translation>
    </message>
    <message>
        <source>zamknij go albo rozłącz w nim port</source>
        <translation>close it, or disconnect the port in it</translation>
    </message>
    <message>
        <source>%1 jest używany przez inny program</source>
        <translation>%1 is in use by another program</translation>
    </message>
    <message>
        <source>%1 jest używany przez inny program (%2)</source>
        <translation>%1 is in use by another program (%2)</translation>
    </message>
    <message>
        <source>%1 już nie istnieje (odłączony kabel?)</source>
        <translation>%1 is gone (cable unplugged?)</translation>
    </message>
    <message>
        <source>Brak uprawnień do otwarcia %1</source>
        <translation>No permission to open %1</translation>
    </message>
    <message>
        <source>Nie można otworzyć %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>Kestrolog nie odpowiada na %1: %2</source>
        <translation>No Kestrolog answers on %1: %2</translation>
    </message>
    <message>
        <source>Nie rozpoznano typu urządzenia na %1: inne urządzenie albo inna prędkość transmisji?</source>
        <translation>Device type not recognised on %1: another device, or another line speed?</translation>
    </message>
    <message>
        <source>Kestrolog nie odpowiada na %1: inny port? Kestrolog wyłączony? Kabel tylko do ładowania?</source>
        <translation>No Kestrolog answers on %1: another port? Recorder switched off? A charge-only cable?</translation>
    </message>
    <message>
        <source>Nie ma portu %1 ani żadnego innego</source>
        <translation>There is no port %1, nor any other</translation>
    </message>
    <message>
        <source>Nie ma portu %1; porty, które istnieją: %2</source>
        <translation>There is no port %1; the ports there are: %2</translation>
    </message>
    <message>
        <source>%1 (pid %2) może zajmować porty %3: %4</source>
        <translation>%1 (pid %2) may be taking the %3 ports: %4</translation>
    </message>
    <message>
        <source>Brak uprawnień do %1: sudo usermod -aG %2 $USER, potem wyloguj się i zaloguj ponownie</source>
        <translation>No permission to open %1: sudo usermod -aG %2 $USER, then log out and in again</translation>
    </message>
    <message>
        <source>Adapter USB-szeregowy %1</source>
        <translation>USB serial adapter %1</translation>
    </message>
    <message>
        <source>Adapter USB-szeregowy %1: %2</source>
        <translation>USB serial adapter %1: %2</translation>
    </message>
    <message>
        <source>Uprawnienia: program działa z prawami administratora (root)</source>
        <translation>Rights: the program runs with the administrator&apos;s rights (root)</translation>
    </message>
    <message>
        <source>Uprawnienia: wolno otwierać %1</source>
        <translation>Rights: you may open %1</translation>
    </message>
    <message>
        <source>Nie należysz do grupy %1, do której należą porty USB: sudo usermod -aG %1 $USER, potem wyloguj się i zaloguj ponownie</source>
        <translation>You are not in the group %1, which USB ports belong to: sudo usermod -aG %1 $USER, then log out and in again</translation>
    </message>
    <message>
        <source>%1 nie działa</source>
        <translation>%1 is not running</translation>
    </message>
    <message>
        <source>%1 otwiera się</source>
        <translation>%1 opens</translation>
    </message>
    <message>
        <source>%1: Kestrolog, oprogramowanie %2</source>
        <translation>%1: Kestrolog, firmware %2</translation>
    </message>
    <message>
        <source>%1: odpowiada &quot;%2&quot;, nie Kestrolog: to inne urządzenie</source>
        <translation>%1: answers &quot;%2&quot;, not Kestrolog: another device</translation>
    </message>
    <message>
        <source>%1: Kestrolog z oprogramowaniem %2, a Tervalink obsługuje wersję %3: użyj najnowszej wersji Tervalinka</source>
        <translation>%1: Kestrolog with firmware %2, while Tervalink supports version %3: use the latest version of Tervalink</translation>
    </message>
    <message>
        <source>%1: utracono połączenie z portem</source>
        <translation>%1: the connection to the port was lost</translation>
    </message>
    <message>
        <source>port %1 (pierwszy znaleziony; inny wybierz opcją --port)</source>
        <translation>port %1 (the first found; choose another with --port)</translation>
    </message>
    <message>
        <source>inne porty: %1 (wybierz opcją --port)</source>
        <translation>other ports: %1 (choose with --port)</translation>
    </message>
    <message>
        <source>Konfiguracja Kestrologa (numer seryjny %1) z portu %2 zapisana w pliku %3</source>
        <translation>Kestrolog configuration (serial number %1) from port %2 saved in the file %3</translation>
    </message>
    <message>
        <source>Kestrolog odpowiada na porcie %1, np.: tervalink-cli --port %1 info</source>
        <translation>A Kestrolog answers on port %1, e.g.: tervalink-cli --port %1 info</translation>
    </message>
    <message>
        <source>Żaden Kestrolog nie odpowiedział.</source>
        <translation>No Kestrolog answered.</translation>
    </message>
    <message>
        <source>Nie widać żadnego adaptera USB-szeregowego: %1</source>
        <translation>No USB serial adapter is seen: %1</translation>
    </message>
    <message>
        <source>Powiększenie %1 % zostanie zastosowane po ponownym uruchomieniu programu.</source>
        <translation>The zoom of %1% will be applied when the program is next started.</translation>
    </message>
    <message>
        <source>Na tym ekranie okno zmieści się w powiększeniu najwyżej %1 %; takie zostanie użyte.</source>
        <translation>On this screen the window fits at a zoom of at most %1%, which will be used.</translation>
    </message>
    <message>
        <source>Powiększenie</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Nic nie zostało zapisane: urządzenie na tym porcie przedstawiło się jako inne niż Kestrolog, z którym Tervalink współpracuje.

%1

Rozłącz i połącz ponownie.</source>
        <translation>Nothing was saved: the device on this port named itself as something other than the Kestrolog Tervalink works with.

%1

Disconnect and connect again.</translation>
    </message>
    <message>
        <source>Nic nie zostało zapisane: Kestrolog przysłał ustawienia, których Tervalink nie umie odczytać (%1: pól %2 zamiast %3), więc szare pola nie pokazują jego wartości.

Tak bywa, gdy inny program zapisał w danych właściciela przecinek.</source>
        <translation>Nothing was saved: the Kestrolog sent settings that Tervalink cannot read (%1: %2 fields instead of %3), so the grey fields do not show its values.

This happens when another program has stored a comma in the owner data.</translation>
    </message>
    <message>
        <source>Nic nie zostało zapisane: Kestrolog nie przysłał jeszcze swoich ustawień, więc szare pola nie pokazują jego wartości.

Zaczekaj, aż pola przestaną być szare, i zapisz jeszcze raz; jeśli to nie nastąpi, rozłącz i połącz ponownie.</source>
        <translation>Nothing was saved: the Kestrolog has not sent its settings yet, so the grey fields do not show its values.

Wait until the fields are no longer grey and save again; if that does not happen, disconnect and connect again.</translation>
    </message>
    <message>
        <source>Po zapisie Kestrolog nie przysłał swoich ustawień do sprawdzenia, więc nie wiadomo, co zapamiętał.</source>
        <translation>After the writes the Kestrolog did not send its settings to be checked, so what it stored is not known.</translation>
    </message>
    <message>
        <source>Po zapisie Kestrolog przysłał ustawienia, których Tervalink nie umie odczytać, więc nie wiadomo, co zapamiętał.</source>
        <translation>After the writes the Kestrolog sent settings that Tervalink cannot read, so what it stored is not known.</translation>
    </message>
    <message>
        <source>Podczas zapisu urządzenie przedstawiło się jako inne niż Kestrolog, z którym Tervalink współpracuje; dalsze zmiany nie zostały wysłane.

%1</source>
        <translation>During the save the device named itself as something other than the Kestrolog Tervalink works with; no further changes were sent.

%1</translation>
    </message>
    <message>
        <source>%1: w oknie „%2”, w Kestrologu „%3”</source>
        <translation>%1: in the window “%2”, in the Kestrolog “%3”</translation>
    </message>
    <message>
        <source>Kestrolog podaje po zapisie inne wartości niż te w oknie:
%1</source>
        <translation>After the writes the Kestrolog reports other values than the window shows:
%1</translation>
    </message>
    <message>
        <source>od 0 do 20 znaków: cyfry, spacje (nie dwie obok siebie i nie same spacje) oraz _ - +</source>
        <translation>0 to 20 characters: digits, spaces (not two in a row and not spaces only) and _ - +</translation>
    </message>
    <message>
        <source>od 0 do 30 znaków: litery A-Z i a-z bez polskich liter, spacje (nie dwie obok siebie i nie same spacje) oraz _ . -</source>
        <translation>0 to 30 characters: letters A-Z and a-z without Polish letters, spaces (not two in a row and not spaces only) and _ . -</translation>
    </message>
    <message>
        <source>bajty, które nie są tekstem UTF-8: plik jest uszkodzony</source>
        <translation>bytes that are not UTF-8 text: the file is damaged</translation>
    </message>
    <message>
        <source>znak sterujący %1 poza końcem wiersza: plik jest uszkodzony</source>
        <translation>control character %1 before the end of the line: the file is damaged</translation>
    </message>
    <message>
        <source>plik urywa się: kopia zapisana poleceniem dump kończy się wierszem &quot;%1&quot;, a tego wiersza nie ma (plik skrócony celowo: usuń jego pierwszy wiersz &quot;%2&quot;)</source>
        <translation>the file is cut short: a backup written by dump ends with the line &quot;%1&quot;, and that line is missing (a file shortened on purpose: remove its first line &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>po wierszu &quot;%1&quot; kopia zapisana poleceniem dump nie ma już nic więcej</source>
        <translation>a backup written by dump has nothing more after the line &quot;%1&quot;</translation>
    </message>
    <message>
        <source>nie wysłano %1: port nie przyjął polecenia, połączenie z portem zostało utracone</source>
        <translation>%1 was not sent: the port did not take the command, the connection to the port was lost</translation>
    </message>
    <message>
        <source>dalsze parametry nie zostały wysłane: %1</source>
        <translation>no further parameters were sent: %1</translation>
    </message>
    <message>
        <source>odczyt kontrolny (ATP1, ATP2): Kestrolog przysłał ustawienia, których nie da się odczytać: %1</source>
        <translation>read-back (ATP1, ATP2): the Kestrolog sent settings that cannot be read: %1</translation>
    </message>
    <message>
        <source>Zmienione, jeszcze niezapisane:
%1</source>
        <translation>Changed, not saved yet:
%1</translation>
    </message>
    <message>
        <source>Kestrolog nie odpowiada,
nie można zapisać zmian.</source>
        <translation>The Kestrolog does not answer,
the changes cannot be saved.</translation>
    </message>
    <message>
        <source>Kestrolog nie podłączony: wybierz jego port i naciśnij „Połącz”.</source>
        <translation>No Kestrolog connected: choose its port and click &quot;Connect&quot;.</translation>
    </message>
    <message>
        <source>Kestrolog jeszcze nie odpowiedział.</source>
        <translation>The Kestrolog has not answered yet.</translation>
    </message>
    <message>
        <source>Kestrolog przysłał ustawienia, których Tervalink nie umie odczytać; nic nie zostanie zapisane.</source>
        <translation>The Kestrolog sent settings that Tervalink cannot read; nothing will be saved.</translation>
    </message>
    <message>
        <source>Kestrolog nie przysłał jeszcze swoich ustawień.</source>
        <translation>The Kestrolog has not sent its settings yet.</translation>
    </message>
    <message>
        <source>Kestrolog nie odpowiada,
nie można wyzwolić zapalnika.</source>
        <translation>The Kestrolog does not answer,
the igniter cannot be fired.</translation>
    </message>
    <message>
        <source>Kestrolog nie odpowiada,
nie można wyzwolić zapalników.</source>
        <translation>The Kestrolog does not answer,
the igniters cannot be fired.</translation>
    </message>
    <message>
        <source>Te zmienione pola (różowe) nie zostały zapisane w Kestrologu:

%1

Czy na pewno chcesz zamknąć program bez zapisywania zmian?</source>
        <translation>These changed fields (pink) have not been saved in the Kestrolog:

%1

Do you really want to close the program without saving the changes?</translation>
    </message>
    <message>
        <source>Dozwolone: %1</source>
        <translation>Allowed: %1</translation>
    </message>
    <message>
        <source>Kestrolog nie zapisuje polskich liter, więc wpisano je bez znaków: %1.</source>
        <translation>The Kestrolog stores no Polish letters, so they were typed without their marks: %1.</translation>
    </message>
    <message>
        <source>0 (numer seryjny nieustawiony)</source>
        <translation>0 (serial number not set)</translation>
    </message>
    <message>
        <source>bez numeru seryjnego</source>
        <translation>without a serial number</translation>
    </message>
    <message>
        <source>%1, podłączony</source>
        <translation>%1, connected</translation>
    </message>
    <message>
        <source>Wczytaj do pól</source>
        <translation>Load into the fields</translation>
    </message>
    <message>
        <source>Pokaż folder</source>
        <translation>Show folder</translation>
    </message>
    <message>
        <source>Historia ustawień Kestrologa</source>
        <translation>Kestrolog settings history</translation>
    </message>
    <message>
        <source>Kestrolog o numerze seryjnym:</source>
        <translation>Kestrolog with serial number:</translation>
    </message>
    <message>
        <source>Kiedy</source>
        <translation>When</translation>
    </message>
    <message>
        <source>Dlaczego i co się zmieniło</source>
        <translation>Why, and what changed</translation>
    </message>
    <message>
        <source>Wczytuje wybraną kopię do pól okna tak jak plik ustawień: pola inne niż w Kestrologu
stają się różowe. Nic nie zostaje wysłane przed naciśnięciem „Zapisz”.</source>
        <translation>Loads the chosen snapshot into the window&apos;s fields like a settings file: fields other than
in the Kestrolog turn pink. Nothing is sent before you press &quot;Save&quot;.</translation>
    </message>
    <message>
        <source>Otwiera folder, w którym leżą kopie tego Kestrologa</source>
        <translation>Opens the folder that holds this Kestrolog&apos;s snapshots</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Kestrologi, którym nie ustawiono numeru seryjnego (0), mają jedną wspólną historię: kopie poniżej mogą pochodzić z różnych Kestrologów.</source>
        <translation>Kestrologs whose serial number was never set (0) share one history: the snapshots below may come from different Kestrologs.</translation>
    </message>
    <message>
        <source>Kestrologi, które nie podają numeru seryjnego, mają jedną wspólną historię: kopie poniżej mogą pochodzić z różnych Kestrologów.</source>
        <translation>Kestrologs that report no serial number share one history: the snapshots below may come from different Kestrologs.</translation>
    </message>
    <message>
        <source>Brak kopii ustawień.</source>
        <translation>No snapshots of the settings.</translation>
    </message>
    <message>
        <source>pierwsza kopia</source>
        <translation>first snapshot</translation>
    </message>
    <message>
        <source>Pominięto pliki, które nie są kopiami ustawień: %1</source>
        <translation>Skipped files that are not snapshots of the settings: %1</translation>
    </message>
    <message>
        <source>Ustawienia Kestrologa (*.txt);;Wszystkie pliki (*)</source>
        <translation>Kestrolog settings (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Zapisz ustawienia do pliku…</source>
        <translation>Save settings to a file…</translation>
    </message>
    <message>
        <source>Wczytaj ustawienia z pliku…</source>
        <translation>Load settings from a file…</translation>
    </message>
    <message>
        <source>Historia ustawień…</source>
        <translation>Settings history…</translation>
    </message>
    <message>
        <source>Zapisuje do pliku to, co pokazują pola okna</source>
        <translation>Saves what the window&apos;s fields show to a file</translation>
    </message>
    <message>
        <source>Wczytuje do pól okna ustawienia z pliku; nic nie zostaje wysłane przed „Zapisz”</source>
        <translation>Loads settings from a file into the window&apos;s fields; nothing is sent before &quot;Save&quot;</translation>
    </message>
    <message>
        <source>Kopie ustawień Kestrologa zapisane na tym komputerze</source>
        <translation>Snapshots of the Kestrolog&apos;s settings kept on this computer</translation>
    </message>
    <message>
        <source>Nie można zapisać kopii obecnych ustawień: %1. Zapisać mimo to?</source>
        <translation>The current settings cannot be backed up: %1. Save anyway?</translation>
    </message>
    <message>
        <source>Tak, zapisz bez kopii</source>
        <translation>Yes, save without a backup</translation>
    </message>
    <message>
        <source>Nie, nie zapisuj</source>
        <translation>No, don&apos;t save</translation>
    </message>
    <message>
        <source>Inne niż w ostatniej kopii: %1</source>
        <translation>Changed since the last snapshot: %1</translation>
    </message>
    <message>
        <source>Kestrolog ma inne wartości (%1) niż w ostatniej kopii jego ustawień zapisanej na tym komputerze:
zmienione na innym komputerze, innym programem albo przez reset. Kliknij, aby zobaczyć historię ustawień.</source>
        <translation>The Kestrolog holds other values (%1) than the last snapshot of its settings kept on this computer:
changed on another computer, by another program or by a reset. Click to see the settings history.</translation>
    </message>
    <message>
        <source>Kopia ustawień niezapisana</source>
        <translation>Settings not backed up</translation>
    </message>
    <message>
        <source>Nie można zapisać kopii ustawień: %1</source>
        <translation>The settings cannot be backed up: %1</translation>
    </message>
    <message>
        <source>Zapisz ustawienia do pliku</source>
        <translation>Save settings to a file</translation>
    </message>
    <message>
        <source>zmieniona w oknie, nie ma jej jeszcze w Kestrologu</source>
        <translation>changed in the window, not in the Kestrolog yet</translation>
    </message>
    <message>
        <source>Ustawienia Kestrologa zapisane przez Tervalink z pól okna, %1.</source>
        <translation>Kestrolog settings saved by Tervalink from the window&apos;s fields, %1.</translation>
    </message>
    <message>
        <source>Numer seryjny %1.</source>
        <translation>Serial number %1.</translation>
    </message>
    <message>
        <source>Numer seryjny %1, oprogramowanie %2.</source>
        <translation>Serial number %1, firmware %2.</translation>
    </message>
    <message>
        <source>Wartości z uwagą „zmieniona w oknie, nie ma jej jeszcze w Kestrologu” były w oknie różowe:
Kestrolog ich jeszcze nie potwierdził. Zapisują je „Wczytaj ustawienia z pliku…” i „Zapisz”
w oknie albo &quot;tervalink-cli restore PLIK&quot;.</source>
        <translation>Values noted &quot;changed in the window, not in the Kestrolog yet&quot; were pink in the window:
the Kestrolog has not confirmed them yet. &quot;Load settings from a file…&quot; and &quot;Save&quot; in the
window, or &quot;tervalink-cli restore FILE&quot;, write them to the Kestrolog.</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku %1:
%2</source>
        <translation>The file %1 cannot be written:
%2</translation>
    </message>
    <message>
        <source>Wczytaj ustawienia z pliku</source>
        <translation>Load settings from a file</translation>
    </message>
    <message>
        <source>Ustawienia z pliku wczytuje się do pól podłączonego Kestrologa.
Połącz się z Kestrologiem i zaczekaj, aż pola pokażą jego wartości.</source>
        <translation>Settings from a file are loaded into the fields of a connected Kestrolog.
Connect to the Kestrolog and wait until the fields show its values.</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku %1:
%2</source>
        <translation>The file %1 cannot be read:
%2</translation>
    </message>
    <message>
        <source>wiersz %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>Plik %1 nie został wczytany, pola się nie zmieniły:

%2</source>
        <translation>The file %1 was not loaded, the fields have not changed:

%2</translation>
    </message>
    <message>
        <source>Plik %1 nie zawiera żadnego parametru do wczytania, pola się nie zmieniły.</source>
        <translation>The file %1 holds no parameter to load, the fields have not changed.</translation>
    </message>
    <message>
        <source>Ten plik zapisano z Kestrologa o numerze seryjnym %1, a podłączony jest Kestrolog o numerze %2.
Czy wczytać jego ustawienia mimo to?</source>
        <translation>This file was saved from the Kestrolog with serial number %1, and the Kestrolog connected has number %2.
Load its settings anyway?</translation>
    </message>
    <message>
        <source>Tak, wczytaj</source>
        <translation>Yes, load</translation>
    </message>
    <message>
        <source>Nie, nie wczytuj</source>
        <translation>No, don&apos;t load</translation>
    </message>
    <message>
        <source>Wczytano ustawienia z pliku %1.

Kestrolog ma już wszystkie te wartości.</source>
        <translation>Settings loaded from the file %1.

The Kestrolog holds all these values already.</translation>
    </message>
    <message>
        <source>Wczytano ustawienia z pliku %1.

Inne niż w Kestrologu: %2 (różowe pola). Nic nie zostało jeszcze wysłane:
opcje zapisuje przycisk „Zapisz”, dane właściciela ich własne przyciski „Zapisz”.</source>
        <translation>Settings loaded from the file %1.

Other than in the Kestrolog: %2 (pink fields). Nothing has been sent yet:
the &quot;Save&quot; button saves the options, the owner details&apos; own &quot;Save&quot; buttons save those.</translation>
    </message>
    <message>
        <source>odczyt</source>
        <translation>read</translation>
    </message>
    <message>
        <source>przed zapisem</source>
        <translation>before a save</translation>
    </message>
    <message>
        <source>po zapisie</source>
        <translation>after a save</translation>
    </message>
    <message>
        <source>przed przywróceniem z pliku</source>
        <translation>before a restore from a file</translation>
    </message>
    <message>
        <source>po przywróceniu z pliku</source>
        <translation>after a restore from a file</translation>
    </message>
    <message>
        <source>Kopia ustawień Kestrologa zapisana przez %1: %2.</source>
        <translation>Snapshot of the Kestrolog&apos;s settings kept by %1: %2.</translation>
    </message>
    <message>
        <source>Numer seryjny %1, oprogramowanie %2, %3.</source>
        <translation>Serial number %1, firmware %2, %3.</translation>
    </message>
    <message>
        <source>&quot;tervalink-cli restore PLIK&quot; zapisuje ją do Kestrologa jak każdy plik ustawień.</source>
        <translation>&quot;tervalink-cli restore FILE&quot; writes it to the Kestrolog like any settings file.</translation>
    </message>
    <message>
        <source>brak ostatniego wiersza &quot;%1&quot;: plik urywa się</source>
        <translation>the last line &quot;%1&quot; is missing: the file is cut short</translation>
    </message>
    <message>
        <source>brak parametru %1</source>
        <translation>parameter %1 missing</translation>
    </message>
    <message>
        <source>niepełny nagłówek kopii</source>
        <translation>incomplete snapshot header</translation>
    </message>
    <message>
        <source>nie można utworzyć folderu %1</source>
        <translation>the folder %1 cannot be created</translation>
    </message>
    <message>
        <source>history przyjmuje --port albo --serial, nie oba</source>
        <translation>history takes --port or --serial, not both</translation>
    </message>
    <message>
        <source>--serial wymaga numeru seryjnego od 0 do 99999</source>
        <translation>--serial needs a serial number from 0 to 99999</translation>
    </message>
    <message>
        <source>X [g]</source>
        <translation>X [g]</translation>
    </message>
    <message>
        <source>Y [g]</source>
        <translation>Y [g]</translation>
    </message>
    <message>
        <source>Z [g]</source>
        <translation>Z [g]</translation>
    </message>
    <message>
        <source>Ha [g]</source>
        <translation>Ha [g]</translation>
    </message>
    <message>
        <source>Kąt [°]</source>
        <translation>Angle [°]</translation>
    </message>
    <message>
        <source>Ciśnienie [Pa]</source>
        <translation>Pressure [Pa]</translation>
    </message>
    <message>
        <source>Wysokość [m]</source>
        <translation>Height [m]</translation>
    </message>
    <message>
        <source>Temp [°C]</source>
        <translation>Temp [°C]</translation>
    </message>
    <message>
        <source>Bateria [V]</source>
        <translation>Battery [V]</translation>
    </message>
    <message>
        <source>Wykresy odczytów</source>
        <translation>Reading plots</translation>
    </message>
    <message>
        <source>10 s</source>
        <translation>10 s</translation>
    </message>
    <message>
        <source>60 s</source>
        <translation>60 s</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>Czas pokazany na wykresach</source>
        <translation>The time the plots show</translation>
    </message>
    <message>
        <source>Pauza</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Zatrzymuje wykresy, żeby je przewinąć (przeciągnij) i powiększyć (kółko myszy);
odczyty są dalej odbierane</source>
        <translation>Stops the plots so that you can scroll (drag) and zoom (mouse wheel);
readings are still received</translation>
    </message>
    <message>
        <source>Stałe skale</source>
        <translation>Fixed scales</translation>
    </message>
    <message>
        <source>Osie pionowe zostają, jak są; Shift z kółkiem myszy je powiększa</source>
        <translation>The vertical axes stay as they are; Shift with the mouse wheel zooms them</translation>
    </message>
    <message>
        <source>Nagrywaj</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Zapisuje każdy odczyt do pliku CSV w folderze nagrań</source>
        <translation>Writes every reading to a CSV file in the recordings folder</translation>
    </message>
    <message>
        <source>Folder nagrań…</source>
        <translation>Recordings folder…</translation>
    </message>
    <message>
        <source>Eksportuj PNG…</source>
        <translation>Export PNG…</translation>
    </message>
    <message>
        <source>Zapisuje obraz widocznych wykresów</source>
        <translation>Saves a picture of the plots as shown</translation>
    </message>
    <message>
        <source>Eksportuj CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>Zapisuje odczyty widocznego czasu w formacie nagrań</source>
        <translation>Saves the readings of the time shown in the recording format</translation>
    </message>
    <message>
        <source>Zakres:</source>
        <translation>Span:</translation>
    </message>
    <message>
        <source>Czas [s]</source>
        <translation>Time [s]</translation>
    </message>
    <message>
        <source>Nagrywanie zakończone wraz z połączeniem: %1 (wiersze: %2).</source>
        <translation>Recording ended with the connection: %1 (rows: %2).</translation>
    </message>
    <message>
        <source>Wznów</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Wskaż wykres, żeby odczytać wartości.</source>
        <translation>Point at a plot to read its values.</translation>
    </message>
    <message>
        <source>Czekam na odczyty: połącz się z Kestrologiem w głównym oknie.</source>
        <translation>Waiting for readings: connect to the Kestrolog in the main window.</translation>
    </message>
    <message>
        <source>Wstrzymano; odczyty są dalej odbierane (%1).</source>
        <translation>Paused; readings are still received (%1).</translation>
    </message>
    <message>
        <source>Odczyty na żywo: %1.</source>
        <translation>Live readings: %1.</translation>
    </message>
    <message>
        <source>Utracono połączenie z portem: wykresy zatrzymane (odczyty: %1).</source>
        <translation>Connection to the port lost: plots stopped (readings: %1).</translation>
    </message>
    <message>
        <source>Rozłączono: wykresy zatrzymane (odczyty: %1).</source>
        <translation>Disconnected: plots stopped (readings: %1).</translation>
    </message>
    <message>
        <source>Nagrywanie do pliku %1 (wiersze: %2).</source>
        <translation>Recording to %1 (rows: %2).</translation>
    </message>
    <message>
        <source>Nie można rozpocząć nagrywania w folderze
%1
(%2).</source>
        <translation>Recording cannot start in the folder
%1
(%2).</translation>
    </message>
    <message>
        <source>Zatrzymaj nagrywanie</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>Nagranie zapisane: %1 (wiersze: %2).</source>
        <translation>Recording saved: %1 (rows: %2).</translation>
    </message>
    <message>
        <source>Nagrywanie przerwane: błąd zapisu (%1); wiersze zapisane wcześniej zostały w pliku %2.</source>
        <translation>Recording stopped: write error (%1); the rows written before are kept in %2.</translation>
    </message>
    <message>
        <source>Nagrywanie zostało przerwane: nie można pisać do pliku
%1
(%2).
Wiersze zapisane wcześniej zostały w pliku.</source>
        <translation>The recording has stopped: the file
%1
cannot be written (%2).
The rows written before are kept in the file.</translation>
    </message>
    <message>
        <source>Folder nagrań</source>
        <translation>Recordings folder</translation>
    </message>
    <message>
        <source>Eksport obrazu wykresów</source>
        <translation>Export a picture of the plots</translation>
    </message>
    <message>
        <source>Eksport odczytów</source>
        <translation>Export the readings</translation>
    </message>
    <message>
        <source>Obraz PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Plik CSV (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku
%1.</source>
        <translation>The file
%1
cannot be saved.</translation>
    </message>
    <message>
        <source>Wykresy odczytów…</source>
        <translation>Reading plots…</translation>
    </message>
    <message>
        <source>ostrzeżenie: nie można zapisać kopii ustawień: %1</source>
        <translation>warning: the settings cannot be backed up: %1</translation>
    </message>
    <message>
        <source>nie można zapisać kopii obecnych ustawień: %1; nic nie zostało wysłane (--without-snapshot zapisuje mimo to)</source>
        <translation>the current settings cannot be backed up: %1; nothing was sent (--without-snapshot writes anyway)</translation>
    </message>
    <message>
        <source>Brak kopii ustawień Kestrologa nr %1 (folder %2).</source>
        <translation>No snapshots of the settings of Kestrolog no. %1 (folder %2).</translation>
    </message>
    <message>
        <source>Kopie ustawień Kestrologa nr %1, najnowsze najpierw (folder %2):</source>
        <translation>Snapshots of the settings of Kestrolog no. %1, newest first (folder %2):</translation>
    </message>
    <message>
        <source>Kestrologi bez ustawionego numeru seryjnego mają jedną wspólną historię.</source>
        <translation>Kestrologs without a serial number set share one history.</translation>
    </message>
    <message>
        <source>pominięto plik, który nie jest kopią ustawień: %1</source>
        <translation>skipped a file that is not a snapshot of the settings: %1</translation>
    </message>
    <message>
        <source>zapisuję %1 = %2 …</source>
        <translation>writing %1 = %2 …</translation>
    </message>
    <message>
        <source>potwierdzony</source>
        <translation>confirmed</translation>
    </message>
    <message>
        <source>NIEPOTWIERDZONY: połączenie utracone w trakcie zapisu</source>
        <translation>NOT CONFIRMED: the link was lost during the write</translation>
    </message>
    <message>
        <source>NIEWYSŁANY: połączenie utracone</source>
        <translation>NOT SENT: the link was lost</translation>
    </message>
    <message>
        <source>NIEPOTWIERDZONY</source>
        <translation>NOT CONFIRMED</translation>
    </message>
    <message>
        <source>odczyt kontrolny (ATP1, ATP2) …</source>
        <translation>reading back (ATP1, ATP2) …</translation>
    </message>
    <message>
        <source>zgodny z plikiem</source>
        <translation>as in the file</translation>
    </message>
    <message>
        <source>INNE WARTOŚCI NIŻ W PLIKU: %1</source>
        <translation>VALUES OTHER THAN THE FILE&apos;S: %1</translation>
    </message>
    <message>
        <source>brak odpowiedzi</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>nieczytelny</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>połączenie utracone</source>
        <translation>the link was lost</translation>
    </message>
    <message>
        <source>przerwany</source>
        <translation>abandoned</translation>
    </message>
    <message>
        <source>Podsumowanie: do zapisania %1, bez zmian %2 (próba: nic nie zostało zapisane)</source>
        <translation>Summary: to write %1, unchanged %2 (dry run: nothing was written)</translation>
    </message>
    <message>
        <source>Podsumowanie: zapisano %1, potwierdzono %2, bez zmian %3, nieudane %4</source>
        <translation>Summary: written %1, confirmed %2, unchanged %3, failed %4</translation>
    </message>
    <message>
        <source>Nagrywanie przerwane: pliku %1 już nie ma na dysku (usunięty albo przeniesiony); wierszy zapisanych wcześniej tam nie ma.</source>
        <translation>Recording stopped: the file %1 is no longer on the disk (deleted or moved); the rows written before are not there.</translation>
    </message>
    <message>
        <source>Nagrywanie zostało przerwane: pliku
%1
już nie ma na dysku (usunięty albo przeniesiony, może razem z folderem).
Wierszy zapisanych wcześniej nie ma w tym miejscu.</source>
        <translation>Recording was stopped: the file
%1
is no longer on the disk (deleted or moved, perhaps with its folder).
The rows written before are not there.</translation>
    </message>
    <message>
        <source>system nie przyjął danych</source>
        <translation>the system did not take the data</translation>
    </message>
    <message>
        <source>w pliku jest %1 B zamiast %2 B</source>
        <translation>the file holds %1 B instead of %2 B</translation>
    </message>
    <message>
        <source>plik nie jest otwarty</source>
        <translation>the file is not open</translation>
    </message>
    <message>
        <source>nieznany błąd zapisu</source>
        <translation>unknown write error</translation>
    </message>
    <message>
        <source>to nie jest zwykły plik</source>
        <translation>not a plain file</translation>
    </message>
    <message>
        <source>plik nie istnieje</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>plik większy niż %1 KiB, żadna kopia nie jest tak duża</source>
        <translation>a file larger than %1 KiB; no snapshot is that large</translation>
    </message>
    <message>
        <source>folder %1 jest zajęty: inny program zapisuje w nim kopię</source>
        <translation>the folder %1 is busy: another program is storing a snapshot in it</translation>
    </message>
    <message>
        <source>brak prawa zapisu w folderze %1</source>
        <translation>no permission to write in the folder %1</translation>
    </message>
    <message>
        <source>nie można pisać w folderze %1 (pełny dysk?)</source>
        <translation>cannot write in the folder %1 (disk full?)</translation>
    </message>
    <message>
        <source>numer spoza zakresu kopii (od 1 do %1)</source>
        <translation>a number outside the snapshots&apos; range (1 to %1)</translation>
    </message>
    <message>
        <source>folder %1 jest dowiązaniem do innego miejsca; kopie zapisuje się tylko w folderze danych</source>
        <translation>the folder %1 is a link to another place; snapshots are only written in the data folder</translation>
    </message>
    <message>
        <source>brak wolnego numeru kopii w folderze %1</source>
        <translation>no free snapshot number in the folder %1</translation>
    </message>
    <message>
        <source>pliku już nie ma na dysku (usunięty albo przeniesiony)</source>
        <translation>the file is no longer on the disk (deleted or moved)</translation>
    </message>
    <message>
        <source>Użycie: tervalink [OPCJE]

Konfiguracja rejestratora danych Kestrolog przez jego port szeregowy USB: odczyt
i zapis parametrów, odczyty na żywo, próba zapalników.

Opcje:
  -h, --help     ta pomoc
      --version  wersja programu

Pozostałe argumenty są opcjami Qt (na przykład -platform, -style) albo są
pomijane. Więcej: man tervalink.
</source>
        <translation>Usage: tervalink [OPTIONS]

Sets up a Kestrolog flight data recorder over its USB serial port: reads and
writes its parameters, shows its live readings, test-fires its igniters.

Options:
  -h, --help     this help
      --version  the program&apos;s version

Other arguments are Qt&apos;s options (for example -platform, -style) or are
ignored. More: man tervalink.
</translation>
    </message>
    <message>
        <source>Kontrola przed lotem…</source>
        <translation>Pre-flight check…</translation>
    </message>
    <message>
        <source>Czy Kestrolog jest gotowy do lotu: GO albo NO-GO, punkt po punkcie</source>
        <translation>Is the Kestrolog ready to fly: GO or NO-GO, item by item</translation>
    </message>
    <message>
        <source>Plan lotu wybiera się dla podłączonego Kestrologa.
Połącz się z Kestrologiem i zaczekaj, aż pola pokażą jego wartości.</source>
        <translation>A flight plan is chosen for the connected Kestrolog.
Connect to the Kestrolog and wait until the fields show its values.</translation>
    </message>
    <message>
        <source>Wybierz plan lotu</source>
        <translation>Choose a flight plan</translation>
    </message>
    <message>
        <source>Zapisz raport kontroli przed lotem</source>
        <translation>Save the pre-flight check report</translation>
    </message>
    <message>
        <source>Raport PDF (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
    <message>
        <source>Raport opisuje podłączony Kestrolog.
Połącz się z Kestrologiem i zaczekaj, aż pola pokażą jego wartości.</source>
        <translation>The report describes the connected Kestrolog.
Connect to the Kestrolog and wait until the fields show its values.</translation>
    </message>
    <message>
        <source>Raport zapisany: %1</source>
        <translation>Report saved: %1</translation>
    </message>
    <message>
        <source>Nie wszystko z raportu zostało zapisane:
%1</source>
        <translation>Not all of the report was saved:
%1</translation>
    </message>
    <message>
        <source>Wybierz plan lotu…</source>
        <translation>Choose flight plan…</translation>
    </message>
    <message>
        <source>Bez planu</source>
        <translation>No plan</translation>
    </message>
    <message>
        <source>Zapisz raport…</source>
        <translation>Save report…</translation>
    </message>
    <message>
        <source>Kontrola przed lotem</source>
        <translation>Pre-flight check</translation>
    </message>
    <message>
        <source>GO tylko wtedy, gdy każdy punkt jest GO</source>
        <translation>GO only when every item is GO</translation>
    </message>
    <message>
        <source>Plik ustawień, które Kestrolog ma mieć w tym locie (zapisany przez „Zapisz ustawienia do pliku…” albo tervalink-cli dump);
zapamiętany dla tego numeru seryjnego</source>
        <translation>A file of the settings the Kestrolog is to have for this flight (saved with “Save settings to a file…” or tervalink-cli dump);
remembered for this serial number</translation>
    </message>
    <message>
        <source>Porównuj z ostatnią kopią ustawień zamiast z planem</source>
        <translation>Compare with the latest settings snapshot instead of a plan</translation>
    </message>
    <message>
        <source>nieustawione</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Najniższe napięcie baterii, z jakim ten Kestrolog może lecieć;
zapamiętane dla jego numeru seryjnego</source>
        <translation>The lowest battery voltage this Kestrolog may fly with;
remembered for its serial number</translation>
    </message>
    <message>
        <source>Zapisuje raport PDF i jego wersję tekstową w folderze historii tego Kestrologa i tam, gdzie wskażesz</source>
        <translation>Saves a PDF report and its plain-text twin in this Kestrolog&apos;s history folder and where you choose</translation>
    </message>
    <message>
        <source>Plan lotu:</source>
        <translation>Flight plan:</translation>
    </message>
    <message>
        <source>Minimum baterii:</source>
        <translation>Battery minimum:</translation>
    </message>
    <message>
        <source>? nie wiadomo jeszcze</source>
        <translation>? not known yet</translation>
    </message>
    <message>
        <source>nie wiadomo jeszcze</source>
        <translation>not known yet</translation>
    </message>
    <message>
        <source>brak (porównanie z ostatnią kopią ustawień)</source>
        <translation>none (compared with the latest settings snapshot)</translation>
    </message>
    <message>
        <source>Konfiguracje lotu</source>
        <translation>Flight configurations</translation>
    </message>
    <message>
        <source>Werdykt: %1</source>
        <translation>Verdict: %1</translation>
    </message>
    <message>
        <source>Kestrolog nr %1, oprogramowanie %2</source>
        <translation>Kestrolog no. %1, firmware %2</translation>
    </message>
    <message>
        <source>plan lotu %1</source>
        <translation>flight plan %1</translation>
    </message>
    <message>
        <source>%1, Tervalink %2</source>
        <translation>%1, Tervalink %2</translation>
    </message>
    <message>
        <source>zasada: %1</source>
        <translation>rule: %1</translation>
    </message>
    <message>
        <source>czekam na %1 s odczytów</source>
        <translation>waiting for %1 s of readings</translation>
    </message>
    <message>
        <source>Odpowiada Kestrolog z oprogramowaniem %1, obie strony jego ustawień odczytane w tym połączeniu, numer seryjny pokazany</source>
        <translation>A Kestrolog with firmware %1 answers, both pages of its settings read in this connection, its serial number shown</translation>
    </message>
    <message>
        <source>nie połączono</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>port otwarty; Kestrolog jeszcze się nie przedstawił</source>
        <translation>port open; the Kestrolog has not identified itself yet</translation>
    </message>
    <message>
        <source>czekam na ustawienia Kestrologa</source>
        <translation>waiting for the Kestrolog&apos;s settings</translation>
    </message>
    <message>
        <source>Kestrolog nie podał numeru seryjnego</source>
        <translation>the Kestrolog gave no serial number</translation>
    </message>
    <message>
        <source>Brak niezapisanych (różowych) zmian w oknie; wartości Kestrologa równe planowi lotu, a bez planu ostatniej kopii ustawień sprzed tego połączenia</source>
        <translation>No unsaved (pink) changes in the window; the Kestrolog&apos;s values equal to the flight plan, or without a plan to the latest settings snapshot from before this connection</translation>
    </message>
    <message>
        <source>nie odczytano ustawień</source>
        <translation>settings not read</translation>
    </message>
    <message>
        <source>niezapisane zmiany w oknie: %1</source>
        <translation>unsaved changes in the window: %1</translation>
    </message>
    <message>
        <source>planu lotu nie da się użyć: %1</source>
        <translation>the flight plan cannot be used: %1</translation>
    </message>
    <message>
        <source>%1: w planie %2, w Kestrologu %3</source>
        <translation>%1: %2 in the plan, %3 in the Kestrolog</translation>
    </message>
    <message>
        <source>zgodne z planem lotu %1 (wartości: %2)</source>
        <translation>as in flight plan %1 (values: %2)</translation>
    </message>
    <message>
        <source>inne niż w planie lotu %1: %2</source>
        <translation>other than in flight plan %1: %2</translation>
    </message>
    <message>
        <source>nic niezapisanego; brak wcześniejszej kopii do porównania</source>
        <translation>nothing unsaved; no earlier snapshot to compare with</translation>
    </message>
    <message>
        <source>%1: w kopii %2, w Kestrologu %3</source>
        <translation>%1: %2 in the snapshot, %3 in the Kestrolog</translation>
    </message>
    <message>
        <source>zgodne z kopią z %1</source>
        <translation>as in the snapshot of %1</translation>
    </message>
    <message>
        <source>inne niż w kopii z %1: %2</source>
        <translation>other than in the snapshot of %1: %2</translation>
    </message>
    <message>
        <source>Każda zapisywana wartość taka, jaką przyjmuje jej pole; imię i nazwisko oraz telefon właściciela podane (dzięki nim znaleziona rakieta wraca)</source>
        <translation>Every written value one its field accepts; the owner&apos;s name and phone number set (they bring a found rocket back)</translation>
    </message>
    <message>
        <source>%1: %2, dozwolone %3</source>
        <translation>%1: %2, allowed %3</translation>
    </message>
    <message>
        <source>brak imienia i nazwiska właściciela</source>
        <translation>no owner&apos;s name</translation>
    </message>
    <message>
        <source>brak telefonu właściciela</source>
        <translation>no owner&apos;s phone number</translation>
    </message>
    <message>
        <source>do poprawienia: %1</source>
        <translation>to correct: %1</translation>
    </message>
    <message>
        <source>właściciel %1, tel. %2</source>
        <translation>owner %1, phone %2</translation>
    </message>
    <message>
        <source>W ostatniej sekundzie co najmniej %1 % tylu wierszy pomiarów, ile Kestrolog przysyłał na sekundę wcześniej</source>
        <translation>In the last second at least %1 % as many measurement lines as the Kestrolog sent per second before</translation>
    </message>
    <message>
        <source>żadnego odczytu od %1 s</source>
        <translation>no reading for %1 s</translation>
    </message>
    <message>
        <source>czekam na odczyty</source>
        <translation>waiting for readings</translation>
    </message>
    <message>
        <source>w ostatniej sekundzie wierszy: %1</source>
        <translation>lines in the last second: %1</translation>
    </message>
    <message>
        <source>w ostatniej sekundzie wierszy: %1, wcześniej %2 na sekundę</source>
        <translation>lines in the last second: %1, before %2 per second</translation>
    </message>
    <message>
        <source>kąt</source>
        <translation>angle</translation>
    </message>
    <message>
        <source>Z ostatnich %1 s bez wygładzania, średnio: X %2 g, Ha %3 g, Y i Z %4 g, kąt %5°; rozrzut X, Y i Z do %6 g, Ha do %7 g, kąt do %8°</source>
        <translation>Over the last %1 s, unsmoothed, on average: X %2 g, Ha %3 g, Y and Z %4 g, angle %5°; spread of X, Y and Z up to %6 g, Ha up to %7 g, angle up to %8°</translation>
    </message>
    <message>
        <source>kalibracja Kestrologa nieczytelna (%1 i %2 zliczeń na g)</source>
        <translation>the Kestrolog&apos;s calibration cannot be read (%1 and %2 counts per g)</translation>
    </message>
    <message>
        <source>%1: nieczytelny w %2 z %3 wierszy</source>
        <translation>%1: unreadable in %2 of %3 lines</translation>
    </message>
    <message>
        <source>%1 %2%3, poza %4%3</source>
        <translation>%1 %2%3, outside %4%3</translation>
    </message>
    <message>
        <source>%1: rozrzut %2%3, ponad %4%3 (poruszany?)</source>
        <translation>%1: spread %2%3, over %4%3 (being moved?)</translation>
    </message>
    <message>
        <source>rozrzut: %1</source>
        <translation>spread: %1</translation>
    </message>
    <message>
        <source>Ciśnienie %1 Pa, jego rozrzut z ostatnich %2 s do %3 m wysokości; temperatura %4 °C</source>
        <translation>Pressure %1 Pa, its spread over the last %2 s up to %3 m of height; temperature %4 °C</translation>
    </message>
    <message>
        <source>ciśnienie nieczytelne w %1 z %2 wierszy</source>
        <translation>pressure unreadable in %1 of %2 lines</translation>
    </message>
    <message>
        <source>temperatura nieczytelna w %1 z %2 wierszy</source>
        <translation>temperature unreadable in %1 of %2 lines</translation>
    </message>
    <message>
        <source>nieczytelne odczyty</source>
        <translation>unreadable readings</translation>
    </message>
    <message>
        <source>%1 Pa, rozrzut %2 m; %3 °C</source>
        <translation>%1 Pa, spread %2 m; %3 °C</translation>
    </message>
    <message>
        <source>ciśnienie %1 Pa, poza %2 Pa</source>
        <translation>pressure %1 Pa, outside %2 Pa</translation>
    </message>
    <message>
        <source>ciśnienie niestałe: rozrzut %1 m, ponad %2 m</source>
        <translation>pressure unsteady: spread %1 m, over %2 m</translation>
    </message>
    <message>
        <source>temperatura %1 °C, poza %2 °C</source>
        <translation>temperature %1 °C, outside %2 °C</translation>
    </message>
    <message>
        <source>Najniższe napięcie z ostatnich %1 s co najmniej %2 V, minimum ustawione dla tego Kestrologa</source>
        <translation>The lowest voltage of the last %1 s at least %2 V, the minimum set for this Kestrolog</translation>
    </message>
    <message>
        <source>Najniższe napięcie z ostatnich %1 s co najmniej minimum ustawione dla tego Kestrologa (jeszcze nieustawione)</source>
        <translation>The lowest voltage of the last %1 s at least the minimum set for this Kestrolog (not set yet)</translation>
    </message>
    <message>
        <source>napięcie nieczytelne w %1 z %2 wierszy</source>
        <translation>voltage unreadable in %1 of %2 lines</translation>
    </message>
    <message>
        <source>najniżej %1 V; minimum nieustawione</source>
        <translation>lowest %1 V; minimum not set</translation>
    </message>
    <message>
        <source>najniżej %1 V</source>
        <translation>lowest %1 V</translation>
    </message>
    <message>
        <source>najniżej %1 V, poniżej %2 V</source>
        <translation>lowest %1 V, below %2 V</translation>
    </message>
    <message>
        <source>PAR1, PAR2 i STG2 przez całe ostatnie %1 s w stanie 0</source>
        <translation>PAR1, PAR2 and STG2 at 0 throughout the last %1 s</translation>
    </message>
    <message>
        <source>%1: 1 w %2 z %3 wierszy</source>
        <translation>%1: 1 in %2 of %3 lines</translation>
    </message>
    <message>
        <source>%1: ani 0, ani 1 w %2 z %3 wierszy</source>
        <translation>%1: neither 0 nor 1 in %2 of %3 lines</translation>
    </message>
    <message>
        <source>W historii ustawień na tym komputerze jest kopia dokładnie tych wartości</source>
        <translation>The settings history on this computer holds a snapshot of exactly these values</translation>
    </message>
    <message>
        <source>kopia z %1</source>
        <translation>snapshot of %1</translation>
    </message>
    <message>
        <source>brak kopii: %1</source>
        <translation>no snapshot: %1</translation>
    </message>
    <message>
        <source>najnowsza kopia, z %1, ma inne wartości</source>
        <translation>the latest snapshot, of %1, holds other values</translation>
    </message>
    <message>
        <source>brak kopii tych wartości w historii</source>
        <translation>no snapshot of these values in the history</translation>
    </message>
    <message>
        <source>Kestrolog</source>
        <translation>Kestrolog</translation>
    </message>
    <message>
        <source>Ustawienia zapisane</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <source>Ustawienia poprawne</source>
        <translation>Settings sane</translation>
    </message>
    <message>
        <source>Odczyty na żywo</source>
        <translation>Readings alive</translation>
    </message>
    <message>
        <source>Pionowo i nieruchomo</source>
        <translation>Upright and still</translation>
    </message>
    <message>
        <source>Ciśnienie i temperatura</source>
        <translation>Air pressure and temperature</translation>
    </message>
    <message>
        <source>Wyjścia zapalników w spoczynku</source>
        <translation>Igniter outputs idle</translation>
    </message>
    <message>
        <source>Kopia konfiguracji</source>
        <translation>Configuration kept</translation>
    </message>
    <message>
        <source>GO</source>
        <translation>GO</translation>
    </message>
    <message>
        <source>NO-GO</source>
        <translation>NO-GO</translation>
    </message>
    <message>
        <source>plik %1 jest za duży na plik ustawień</source>
        <translation>the file %1 is too large for a settings file</translation>
    </message>
    <message>
        <source>plik %1, wiersz %2: %3</source>
        <translation>file %1, line %2: %3</translation>
    </message>
    <message>
        <source>plik %1 nie zawiera żadnego parametru</source>
        <translation>the file %1 holds no parameter</translation>
    </message>
    <message>
        <source>--battery-min wymaga napięcia od %1 do %2 V</source>
        <translation>--battery-min takes a voltage from %1 to %2 V</translation>
    </message>
    <message>
        <source>--seconds wymaga liczby sekund od %1 do %2</source>
        <translation>--seconds takes a number of seconds from %1 to %2</translation>
    </message>
    <message>
        <source>plan lotu zapamiętany dla tego Kestrologa: %1</source>
        <translation>the flight plan remembered for this Kestrolog: %1</translation>
    </message>
    <message>
        <source>Użycie: tervalink-cli [--port PORT] POLECENIE [OPCJE]

Kopia zapasowa, przywracanie, sprawdzanie i podgląd Kestrologa z terminala
albo ze skryptu. Każdy zapis kończy się potwierdzeniem przez Kestrologa albo
widocznym błędem.

Polecenia:
  ports                 porty, które da się teraz otworzyć, po jednym w wierszu,
                        w kolejności listy w oknie Tervalinka (pierwszy jest
                        domyślny)
  info                  numer seryjny, właściciel, cztery konfiguracje i jeden
                        odczyt (bateria, kąt, wyjścia zapalników)
  dump [-o PLIK]        parametry Kestrologa jako plik tekstowy do przeczytania
                        i edycji (bez -o: na standardowe wyjście)
  restore PLIK [--dry-run] [--without-snapshot]
                        sprawdza każdą wartość pliku, zapisuje parametry, które
                        się różnią (każdy potwierdzony przez Kestrologa), czyta
                        je z powrotem i porównuje; --dry-run tylko pokazuje, co
                        zostałoby zapisane; gdy nie da się zapisać kopii
                        obecnych ustawień, nic nie wysyła, chyba że podano
                        --without-snapshot
  watch [--csv] [--count N]
                        odczyty na żywo, jak w oknie, jeden wiersz na pomiar;
                        --csv: w formacie nagrań okna wykresów; kończy
                        Ctrl+C albo N pomiarów
  fire para1|para2|stage2|all --yes
                        wyzwala zapalnik; bez --yes niczego nie wysyła
  doctor                sprawdza po kolei, co stoi na drodze do Kestrologa:
                        adaptery USB, uprawnienia, ModemManager i brltty, czy
                        każdy port się otwiera i odpowiada; przy każdym
                        problemie mówi, co zrobić
  history [--serial N]  kopie ustawień Kestrologa zapisane na tym komputerze,
                        najnowsze najpierw, każda z tym, co zmieniło się od
                        poprzedniej; bez --serial: Kestrologa na porcie
  check [--plan PLIK] [--battery-min V] [--seconds N]
                        kontrola przed lotem, jak w oknie: dziewięć punktów,
                        każdy ✔, ✘ albo ?, i werdykt GO albo NO-GO; ocenia
                        ostatnie 2 s z N s odczytów (domyślnie 3); bez --plan
                        i --battery-min bierze plan lotu i minimum baterii
                        zapamiętane w oknie dla tego Kestrologa; nic nie
                        zapisuje w Kestrologu

Opcje:
  -p, --port PORT       port (ttyUSB0, ttyACM0, ttyV0 albo ścieżka urządzenia);
                        domyślnie pierwszy, który istnieje: zajęty albo
                        niedostępny jest zgłaszany, nie pomijany
  -s, --serial N        history: Kestrolog o tym numerze seryjnym, bez łączenia
  -v, --verbose         ślad połączenia (wysłane polecenia, odebrane wiersze)
                        na standardowe wyjście błędów
  -h, --help            ta pomoc
      --version         wersja programu

Plik konfiguracji: jeden parametr w wierszu, &quot;nazwa = wartość&quot;; po &quot;#&quot;
komentarz; nagłówki [Konf 1] ... grupują wiersze dla czytelnika; tekst w
cudzysłowie jest brany dokładnie (\&quot; \\ \xHH). Wolno pominąć parametry.

Kopie ustawień: za każdym odczytem obu stron parametrów, tuż przed pierwszym
zapisem restore i po nim tervalink-cli, tak jak okno Tervalinka, zapisuje
wartości Kestrologa w folderze danych użytkownika, w podfolderze jego numeru
seryjnego; kopii takiej samej jak ostatnia nie zapisuje drugi raz. Każdą kopię
można przywrócić poleceniem restore.

Kod wyjścia:
  0    wykonane; przy restore: każdy zapis potwierdzony, odczyt zgodny z plikiem
  1    nie znaleziono portu albo port nie daje się otworzyć; doctor: żaden
       Kestrolog nie odpowiedział
  2    błędne wywołanie; fire bez --yes
  3    pliku nie da się odczytać lub zapisać albo zawiera błędny wiersz,
       albo restore nie może zapisać kopii obecnych ustawień (nic nie zostało
       wysłane)
  4    to nie jest Kestrolog albo ma inną wersję oprogramowania
  5    Kestrolog nie odpowiedział w czasie
  6    połączenie z portem zostało utracone w trakcie polecenia
  7    restore: zapis niepotwierdzony albo Kestrolog ma inne wartości niż plik
  8    check: NO-GO albo punkt, którego jeszcze nie wiadomo
  130  przerwane przez Ctrl+C (watch kończy się wtedy kodem 0)

Teksty są po polsku; przy języku innym niż polski (LC_ALL, LC_MESSAGES, LANG)
po angielsku.
</source>
        <translation>Usage: tervalink-cli [--port PORT] COMMAND [OPTIONS]

Backs up, restores, checks and watches a Kestrolog from a terminal or a
script. Every write ends confirmed by the Kestrolog or with a visible error.

Commands:
  ports                 the ports that open now, one per line, in the order of
                        the port list in the Tervalink window (the first is the
                        default)
  info                  serial number, owner, the four configurations and one
                        reading (battery, angle, igniter outputs)
  dump [-o FILE]        the Kestrolog&apos;s parameters as a text file to read and
                        edit (without -o: on standard output)
  restore FILE [--dry-run] [--without-snapshot]
                        checks every value of the file, writes the parameters
                        that differ (each confirmed by the Kestrolog), reads
                        them back and compares; --dry-run only shows what would
                        be written; when the current settings cannot be backed
                        up first, sends nothing unless --without-snapshot is
                        given
  watch [--csv] [--count N]
                        live readings as the window shows them, one line per
                        measurement; --csv: in the plot window&apos;s recording
                        format; Ctrl+C or N measurements end it
  fire para1|para2|stage2|all --yes
                        fires an igniter; without --yes nothing is sent
  doctor                checks one by one what stands between you and the
                        Kestrolog: USB adapters, rights, ModemManager and
                        brltty, whether each port opens and answers; for each
                        problem it says what to do
  history [--serial N]  the snapshots of the Kestrolog&apos;s settings kept on this
                        computer, newest first, each with what changed from
                        the one before; without --serial: the Kestrolog&apos;s on
                        the port
  check [--plan FILE] [--battery-min V] [--seconds N]
                        the pre-flight check, as in the window: nine items,
                        each ✔, ✘ or ?, and the verdict GO or NO-GO; judges the
                        last 2 s of N s of readings (default 3); without --plan
                        and --battery-min takes the flight plan and the battery
                        minimum the window remembers for this Kestrolog;
                        writes nothing into the Kestrolog

Options:
  -p, --port PORT       the port (ttyUSB0, ttyACM0, ttyV0 or a device path);
                        by default the first one present: one that is busy or
                        refused is reported, not passed over
  -s, --serial N        history: the Kestrolog with this serial number, without
                        connecting
  -v, --verbose         the link&apos;s trace (commands sent, lines received) on
                        standard error
  -h, --help            this help
      --version         the program&apos;s version

Configuration file: one parameter per line, &quot;name = value&quot;; after &quot;#&quot; a
comment; headings [Konf 1] ... group the lines for the reader; text in quotes
is taken exactly (\&quot; \\ \xHH). Parameters may be left out.

Snapshots: whenever it has read both parameter pages, right before the first
write of restore and after it, tervalink-cli, like the Tervalink window, keeps
the Kestrolog&apos;s values in the user&apos;s data folder, in a folder of its serial
number; a snapshot equal to the last one is not kept again. Every snapshot can
be restored with restore.

Exit status:
  0    done; for restore: every write confirmed, read back equal to the file
  1    no port found, or the port does not open; doctor: no Kestrolog
       answered
  2    wrong command line; fire without --yes
  3    a file cannot be read or written, or holds a bad line, or restore cannot
       back up the current settings (nothing was sent)
  4    not a Kestrolog, or another firmware version
  5    the Kestrolog did not answer in time
  6    the connection to the port was lost during the command
  7    restore: a write not confirmed, or the Kestrolog holds other values than
       the file
  8    check: NO-GO, or an item not known yet
  130  interrupted by Ctrl+C (watch then ends with 0)

Texts are in Polish; with a language other than Polish (LC_ALL, LC_MESSAGES,
LANG) in English.
</translation>
    </message>
    <message>
        <source>Nie widać żadnego adaptera USB-szeregowego: podłącz Kestrologa kablem do danych (nie tylko do ładowania) i włącz go</source>
        <translation>No USB serial adapter is seen: plug the Kestrolog in with a data cable (not a charge-only one) and switch it on</translation>
    </message>
    <message>
        <source>%1 „%2”</source>
        <translation>%1 “%2”</translation>
    </message>
    <message>
        <source>Utracono połączenie z portem w trakcie zapisu.</source>
        <translation>Connection to the port lost during the save.</translation>
    </message>
    <message>
        <source>%1: zapisana i potwierdzona</source>
        <translation>%1: saved and confirmed</translation>
    </message>
    <message>
        <source>%1: niewysłana</source>
        <translation>%1: not sent</translation>
    </message>
    <message>
        <source>%1: Kestrolog mógł ją zapisać — połącz ponownie, żeby sprawdzić</source>
        <translation>%1: the Kestrolog may have saved it — connect again to check</translation>
    </message>
    <message>
        <source>Urządzenie nadal przedstawia się jako inne niż Kestrolog (kolejne odmowy: %1); rozłącz i połącz ponownie.</source>
        <translation>The device still names itself as something other than the Kestrolog (further refusals: %1); disconnect and connect again.</translation>
    </message>
    <message>
        <source>NIEWYSŁANY</source>
        <translation>NOT SENT</translation>
    </message>
    <message>
        <source>NIESPRAWDZONY: odczyt kontrolny się nie udał, nie wiadomo, co Kestrolog zapamiętał</source>
        <translation>NOT CHECKED: the read-back failed, what the Kestrolog stored is not known</translation>
    </message>
</context>
</TS>
