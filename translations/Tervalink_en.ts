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
Zgłoszenia błędów i pytania: tervalink@example.org
Program udostępniany bez żadnej gwarancji

Program Tervalink służy do konfigurowania parametrów w rejestratorze danych &quot;Kestrolog&quot;.
</source>
        <translation>Tervalink - configuration program for the Kestrolog recorder
Authors: the Tervalink project team
Bug reports and questions: tervalink@example.org
Provided without any warranty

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
        <source>Port %1 istnieje, ale brak uprawnień do jego otwarcia (grupa dialout)</source>
        <translation>Port %1 exists, but you have no permission to open it (dialout group)</translation>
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
        <source>Porty %1 istnieją, ale brak uprawnień do ich otwarcia (grupa dialout)</source>
        <translation>Ports %1 exist, but you have no permission to open them (dialout group)</translation>
    </message>
    <message>
        <source>Niektóre zmienione pola (różowe) nie zostały zapisane w Kestrologu.
Czy na pewno chcesz zamknąć program bez zapisywania zmian?</source>
        <translation>Some changed fields (pink) have not been saved in the Kestrolog.
Do you really want to close the program without saving the changes?</translation>
    </message>
    <message>
        <source>Tak, zamknij bez zapisywania</source>
        <translation>Yes, close without saving</translation>
    </message>
    <message>
        <source>Nie, nie zamykaj programu</source>
        <translation>No, don&apos;t close</translation>
    </message>
</context>
</TS>
