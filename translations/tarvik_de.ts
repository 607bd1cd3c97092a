<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>tarvik::BatchEditDialog</name>
    <message>
        <source>Batch Edit</source>
        <translation>Sammelbearbeitung</translation>
    </message>
    <message>
        <source>Set Value</source>
        <translation>Wert setzen</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>&amp;Einheiten:</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Einheiten:</translation>
    </message>
    <message>
        <source>&amp;Set:</source>
        <translation>&amp;Setzen:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>%1 units selected</source>
        <translation>%1 Einheiten ausgewählt</translation>
    </message>
    <message>
        <source>%1 of %2 units</source>
        <translation>%1 von %2 Einheiten</translation>
    </message>
    <message>
        <source>No changes.</source>
        <translation>Keine Änderungen.</translation>
    </message>
    <message>
        <source>%1 values of %2 units change.</source>
        <translation>%1 Werte von %2 Einheiten ändern sich.</translation>
    </message>
    <message>
        <source>1 value of 1 unit changes.</source>
        <translation>1 Wert von 1 Einheit ändert sich.</translation>
    </message>
    <message>
        <source>%1 values of 1 unit change.</source>
        <translation>%1 Werte von 1 Einheit ändern sich.</translation>
    </message>
    <message>
        <source>One value outside its range stays as it is.</source>
        <translation>Ein Wert außerhalb seines Bereichs bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>%1 values outside their ranges stay as they are.</source>
        <translation>%1 Werte außerhalb ihres Bereichs bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>Set Value: </source>
        <translation>Wert setzen: </translation>
    </message>
    <message>
        <source>Batch Edit: </source>
        <translation>Sammelbearbeitung: </translation>
    </message>
    <message>
        <source> (%1 units)</source>
        <translation> (%1 Einheiten)</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Fields: %1
Values: a number, +N or -N, max, or cap (fuel and ammo)</source>
        <translation>Felder: %1
Werte: eine Zahl, +N oder -N, max oder cap (Treibstoff und Munition)</translation>
    </message>
    <message>
        <source>1 unit selected</source>
        <translation>1 Einheit ausgewählt</translation>
    </message>
    <message>
        <source> (1 unit)</source>
        <translation> (1 Einheit)</translation>
    </message>
    <message>
        <source>Planned changes</source>
        <translation>Geplante Änderungen</translation>
    </message>
</context>
<context>
    <name>tarvik::ChangeList</name>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Prestige</source>
        <translation>Prestige</translation>
    </message>
</context>
<context>
    <name>tarvik::CheckDialog</name>
    <message>
        <source>Check Saved Game</source>
        <translation>Spielstand prüfen</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Suggested</source>
        <translation>Vorschlag</translation>
    </message>
    <message>
        <source>No findings.</source>
        <translation>Keine Befunde.</translation>
    </message>
    <message>
        <source>Movement from the class&apos;s MVT, fuel and ammunition down to its capacity</source>
        <translation>Bewegung aus dem MVT der Klasse, Treibstoff und Munition auf ihre Kapazität</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>C&amp;heck before every save</source>
        <translation>&amp;Vor jedem Speichern prüfen</translation>
    </message>
    <message>
        <source>&amp;Fix</source>
        <translation>&amp;Beheben</translation>
    </message>
    <message>
        <source>The class checks need the equipment catalogue (Panzequp.eqp), which could not be read; only the ranges of the values were checked.</source>
        <translation>Die Prüfungen der Klassen brauchen den Ausrüstungskatalog (Panzequp.eqp), der nicht gelesen werden konnte; nur die Wertebereiche wurden geprüft.</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
</context>
<context>
    <name>tarvik::CommandGuard</name>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
</context>
<context>
    <name>tarvik::CompareDialog</name>
    <message>
        <source>Compare</source>
        <translation>Vergleich</translation>
    </message>
    <message>
        <source>Old: %1
New: %2</source>
        <translation>Alt: %1
Neu: %2</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Was</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>No differences.</source>
        <translation>Keine Unterschiede.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Hide positions and the moved flag</source>
        <translation>&amp;Positionen und Gezogen-Markierung ausblenden</translation>
    </message>
</context>
<context>
    <name>tarvik::DisplayNames</name>
    <message>
        <source>Allied</source>
        <translation>Alliiert</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation>Achse</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>invalid</source>
        <translation>ungültig</translation>
    </message>
    <message>
        <source>suspicious</source>
        <translation>fraglich</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>Class No.</source>
        <translation>Klassen-Nr.</translation>
    </message>
    <message>
        <source>Transport No.</source>
        <translation>Transport-Nr.</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Experience</source>
        <translation>Erfahrung</translation>
    </message>
    <message>
        <source>Entrench.</source>
        <translation>Eingegr.</translation>
    </message>
    <message>
        <source>Fuel</source>
        <translation>Treibstoff</translation>
    </message>
    <message>
        <source>Ammo</source>
        <translation>Munition</translation>
    </message>
    <message>
        <source>X-Coord.</source>
        <translation>X-Koord.</translation>
    </message>
    <message>
        <source>Y-Coord.</source>
        <translation>Y-Koord.</translation>
    </message>
    <message>
        <source>Moved</source>
        <translation>Gezogen</translation>
    </message>
    <message>
        <source>Movement</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Dead</source>
        <translation>Vernichtet</translation>
    </message>
    <message>
        <source>strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>experience</source>
        <translation>Erfahrung</translation>
    </message>
    <message>
        <source>entrenchment</source>
        <translation>Eingraben</translation>
    </message>
    <message>
        <source>fuel</source>
        <translation>Treibstoff</translation>
    </message>
    <message>
        <source>ammunition</source>
        <translation>Munition</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>gezogen</translation>
    </message>
    <message>
        <source>class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>movement</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>prestige</source>
        <translation>Prestige</translation>
    </message>
    <message>
        <source>appears</source>
        <translation>erscheint</translation>
    </message>
    <message>
        <source>gone</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>killed</source>
        <translation>vernichtet</translation>
    </message>
    <message>
        <source>revived</source>
        <translation>wiederbelebt</translation>
    </message>
    <message>
        <source>moved</source>
        <comment>moved from hex to hex</comment>
        <translation>bewegt</translation>
    </message>
    <message>
        <source>moved flag</source>
        <translation>Gezogen-Markierung</translation>
    </message>
    <message>
        <source>1 byte not shown differs</source>
        <translation>1 nicht gezeigtes Byte weicht ab</translation>
    </message>
    <message>
        <source>%1 bytes not shown differ</source>
        <translation>%1 nicht gezeigte Bytes weichen ab</translation>
    </message>
    <message>
        <source>1 byte outside the units and prestige differs</source>
        <translation>1 Byte außerhalb der Einheiten und des Prestiges weicht ab</translation>
    </message>
    <message>
        <source>%1 bytes outside the units and prestige differ</source>
        <translation>%1 Bytes außerhalb der Einheiten und des Prestiges weichen ab</translation>
    </message>
    <message>
        <source>class %1 is not in the catalogue</source>
        <translation>Klasse %1 ist nicht im Katalog</translation>
    </message>
    <message>
        <source>%1 (not in the catalogue)</source>
        <translation>%1 (nicht im Katalog)</translation>
    </message>
    <message>
        <source>transport %1 is not in the catalogue</source>
        <translation>Transport %1 ist nicht im Katalog</translation>
    </message>
    <message>
        <source>transport %1 is of type %2, not a transport</source>
        <translation>Transport %1 ist vom Typ %2, kein Transport</translation>
    </message>
    <message>
        <source>%1 %2 is outside its range %3–%4</source>
        <translation>%1 %2 liegt außerhalb des Bereichs %3–%4</translation>
    </message>
    <message>
        <source>movement %1 is not the MVT %2 of %3</source>
        <translation>Bewegung %1 ist nicht der MVT %2 von %3</translation>
    </message>
    <message>
        <source>fuel %1 is above the FUEL %2 of %3</source>
        <translation>Treibstoff %1 liegt über dem FUEL %2 von %3</translation>
    </message>
    <message>
        <source>ammunition %1 is above the AMM %2 of %3</source>
        <translation>Munition %1 liegt über dem AMM %2 von %3</translation>
    </message>
    <message>
        <source>The saved games are of different scenarios (%1, %2); their units are compared by slot.</source>
        <translation>Die Spielstände gehören zu verschiedenen Szenarien (%1, %2); ihre Einheiten werden nach Platz verglichen.</translation>
    </message>
</context>
<context>
    <name>tarvik::EquipListModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>tarvik::FindDialog</name>
    <message>
        <source>Find Unit</source>
        <translation>Einheit suchen</translation>
    </message>
    <message>
        <source>%1 %2: %3, strength %4, %5</source>
        <translation>%1 %2: %3, Stärke %4, %5</translation>
    </message>
    <message>
        <source>Find unit</source>
        <translation>Einheit suchen</translation>
    </message>
    <message>
        <source>Units found</source>
        <translation>Gefundene Einheiten</translation>
    </message>
</context>
<context>
    <name>tarvik::HistoryPanel</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>&lt;opened file&gt;</source>
        <translation>&lt;geöffnete Datei&gt;</translation>
    </message>
    <message>
        <source>Steps of the history</source>
        <translation>Schritte des Verlaufs</translation>
    </message>
</context>
<context>
    <name>tarvik::HistoryWiring</name>
    <message>
        <source>Undo &amp;Change</source>
        <translation>Ä&amp;nderung rückgängig</translation>
    </message>
    <message>
        <source>U&amp;ndo </source>
        <translation>Rückgä&amp;ngig: </translation>
    </message>
    <message>
        <source>&amp;Redo Change</source>
        <translation>Änderung &amp;wiederholen</translation>
    </message>
    <message>
        <source>&amp;Redo </source>
        <translation>&amp;Wiederholen: </translation>
    </message>
</context>
<context>
    <name>tarvik::MapController</name>
    <message>
        <source>&amp;Map</source>
        <translation>&amp;Karte</translation>
    </message>
    <message>
        <source>Undo &amp;Change</source>
        <translation>Ä&amp;nderung rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo Change</source>
        <translation>Änderung &amp;wiederholen</translation>
    </message>
    <message>
        <source>Position of %1: %2,%3 → %4,%5</source>
        <translation>Position von %1: %2,%3 → %4,%5</translation>
    </message>
    <message>
        <source>Export &amp;Map Picture...</source>
        <translation>&amp;Kartenbild exportieren...</translation>
    </message>
</context>
<context>
    <name>tarvik::MapView</name>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>X-Coord. %1  Y-Coord. %2</source>
        <translation>X-Koord. %1  Y-Koord. %2</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;%2&lt;br&gt;Strength %3&lt;br&gt;Experience %4</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;%2&lt;br&gt;Stärke %3&lt;br&gt;Erfahrung %4</translation>
    </message>
    <message>
        <source>%1 lies outside the map (X-Coord. %2  Y-Coord. %3)</source>
        <translation>%1 liegt außerhalb der Karte (X-Koord. %2  Y-Koord. %3)</translation>
    </message>
    <message>
        <source>1 unit outside the map</source>
        <translation>1 Einheit außerhalb der Karte</translation>
    </message>
    <message>
        <source>%1 units outside the map</source>
        <translation>%1 Einheiten außerhalb der Karte</translation>
    </message>
</context>
<context>
    <name>tarvik::MapWindow</name>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Export Map Picture</source>
        <translation>Kartenbild exportieren</translation>
    </message>
    <message>
        <source>PNG picture (*.png)|*.png</source>
        <translation>PNG-Bild (*.png)|*.png</translation>
    </message>
    <message>
        <source>Cannot write the picture %1.
%2</source>
        <translation>Das Bild %1 kann nicht geschrieben werden.
%2</translation>
    </message>
    <message>
        <source>Export &amp;Map Picture...</source>
        <translation>&amp;Kartenbild exportieren...</translation>
    </message>
    <message>
        <source>Shift &amp;Even Columns</source>
        <translation>Gerade &amp;Spalten versetzen</translation>
    </message>
    <message>
        <source>Show &amp;Dead Units</source>
        <translation>&amp;Vernichtete Einheiten zeigen</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Fit All Units</source>
        <translation>Alle Einheiten &amp;einpassen</translation>
    </message>
</context>
<context>
    <name>tarvik::OpenFlow</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Current file not saved. Save now?</source>
        <translation>Die Datei ist nicht gespeichert. Jetzt speichern?</translation>
    </message>
</context>
<context>
    <name>tarvik::RecentFilesMenu</name>
    <message>
        <source>The file %1 no longer exists.</source>
        <translation>Die Datei %1 existiert nicht mehr.</translation>
    </message>
</context>
<context>
    <name>tarvik::RestoreDialog</name>
    <message>
        <source>Restore Backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>Szenario</translation>
    </message>
    <message>
        <source>Units differing</source>
        <translation>Abweichende Einheiten</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Differences</source>
        <translation>&amp;Unterschiede</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Sicherungen</translation>
    </message>
</context>
<context>
    <name>tarvik::ReviewDialog</name>
    <message>
        <source>Review Changes</source>
        <translation>Änderungen prüfen</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>No changes.</source>
        <translation>Keine Änderungen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Show before every save</source>
        <translation>&amp;Vor jedem Speichern zeigen</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
</context>
<context>
    <name>tarvik::SaveCompare</name>
    <message>
        <source>Compare &amp;With...</source>
        <translation>&amp;Vergleichen mit...</translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Saved games (*.sav)|*.sav|All files (*.*)|*</source>
        <translation>Spielstände (*.sav)|*.sav|Alle Dateien (*.*)|*</translation>
    </message>
    <message>
        <source> (with the changes not saved)</source>
        <translation> (mit den nicht gespeicherten Änderungen)</translation>
    </message>
    <message>
        <source> (on disk)</source>
        <translation> (auf der Platte)</translation>
    </message>
</context>
<context>
    <name>tarvik::SaveFlow</name>
    <message>
        <source>Wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Saving file %1</source>
        <translation>Datei %1 wird gespeichert</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
    <message>
        <source>The saved game was changed by another program since it was opened. Save over it?</source>
        <translation>Der Spielstand wurde seit dem Öffnen von einem anderen Programm geändert. Trotzdem darüber speichern?</translation>
    </message>
    <message>
        <source>Save without a backup?</source>
        <translation>Ohne Sicherung speichern?</translation>
    </message>
</context>
<context>
    <name>tarvik::SavedGameCheck</name>
    <message>
        <source>C&amp;heck Saved Game...</source>
        <translation>Spielstand &amp;prüfen...</translation>
    </message>
    <message>
        <source>Fix 1 finding</source>
        <translation>1 Befund beheben</translation>
    </message>
    <message>
        <source>Fix %1 findings</source>
        <translation>%1 Befunde beheben</translation>
    </message>
</context>
<context>
    <name>tarvik::SideList</name>
    <message>
        <source>%1, dead</source>
        <translation>%1, vernichtet</translation>
    </message>
</context>
<context>
    <name>tarvik::TBrowseForm</name>
    <message>
        <source>Tarvik Editor Setup</source>
        <translation>Tarvik Editor einrichten</translation>
    </message>
    <message>
        <source>Please enter location of Panzequp.eqp:</source>
        <translation>Bitte den Ort von Panzequp.eqp angeben:</translation>
    </message>
    <message>
        <source>( Should be in ./Data/ )</source>
        <translation>( Sollte in ./Data/ liegen )</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>File not found! - Please use Browse Button.</source>
        <translation>Datei nicht gefunden! - Bitte Durchsuchen verwenden.</translation>
    </message>
    <message>
        <source>Location of Panzequp.eqp</source>
        <translation>Ort von Panzequp.eqp</translation>
    </message>
</context>
<context>
    <name>tarvik::TCustomNumEdit</name>
    <message>
        <source>Value must be between %1 and %2</source>
        <translation>Der Wert muss zwischen %1 und %2 liegen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>&apos;%1&apos; ist keine gültige Gleitkommazahl</translation>
    </message>
</context>
<context>
    <name>tarvik::TDozer</name>
    <message>
        <source>Not enough timers available</source>
        <translation>Nicht genügend Zeitgeber verfügbar</translation>
    </message>
</context>
<context>
    <name>tarvik::TInfoForm</name>
    <message>
        <source>Wait...</source>
        <translation>Bitte warten...</translation>
    </message>
</context>
<context>
    <name>tarvik::TPrefForm</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Values used by &apos;Max&apos; - Command :</source>
        <translation>Werte für den Befehl &apos;Max&apos;:</translation>
    </message>
    <message>
        <source>Strength relative to Experience</source>
        <translation>Stärke gemäß Erfahrung</translation>
    </message>
    <message>
        <source>Experience</source>
        <translation>Erfahrung</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Fuel</source>
        <translation>Treibstoff</translation>
    </message>
    <message>
        <source>Ammo</source>
        <translation>Munition</translation>
    </message>
    <message>
        <source>Entrenchment</source>
        <translation>Eingraben</translation>
    </message>
    <message>
        <source>Unit has not moved</source>
        <translation>Einheit nicht gezogen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>tarvik::TUnitForm</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>hart</translation>
    </message>
    <message>
        <source>Plane</source>
        <translation>Luft</translation>
    </message>
    <message>
        <source>Ship</source>
        <translation>See</translation>
    </message>
    <message>
        <source>Tarvik Units</source>
        <translation>Tarvik-Einheiten</translation>
    </message>
    <message>
        <source>Unit types</source>
        <translation>Einheitentypen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Values of the entry</source>
        <translation>Werte des Eintrags</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Angabe</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Entries of the unit type</source>
        <translation>Einträge der Einheitenart</translation>
    </message>
</context>
<context>
    <name>tarvik::TVeldorForm</name>
    <message>
        <source>Scenario: %1</source>
        <translation>Szenario: %1</translation>
    </message>
    <message>
        <source>Scenario:</source>
        <translation>Szenario:</translation>
    </message>
    <message>
        <source>Max unit: %1</source>
        <translation>Einheit maximieren: %1</translation>
    </message>
    <message>
        <source>Max all: %1 %2 units</source>
        <translation>Alle maximieren: %1 %2 Einheiten</translation>
    </message>
    <message>
        <source>Kill: %1</source>
        <translation>Vernichten: %1</translation>
    </message>
    <message>
        <source>%1 back as selected</source>
        <translation>%1 wie ausgewählt zurück</translation>
    </message>
    <message>
        <source>Prestige</source>
        <translation>Prestige</translation>
    </message>
    <message>
        <source>Generation %1</source>
        <translation>Generation %1</translation>
    </message>
    <message>
        <source>%1 does not fit this saved game: %2.</source>
        <translation>%1 passt nicht zu diesem Spielstand: %2.</translation>
    </message>
    <message>
        <source>Replace %1 with %2?</source>
        <translation>%1 durch %2 ersetzen?</translation>
    </message>
    <message>
        <source> The changes not saved are lost.</source>
        <translation> Nicht gespeicherte Änderungen gehen verloren.</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Max Unit</source>
        <translation>Einheit &amp;maximieren</translation>
    </message>
    <message>
        <source>Max &amp;All</source>
        <translation>&amp;Alle maximieren</translation>
    </message>
    <message>
        <source>&amp;Kill Unit</source>
        <translation>Einheit &amp;vernichten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo &amp;Change</source>
        <translation>Ä&amp;nderung rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo Change</source>
        <translation>Änderung &amp;wiederholen</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>Re&amp;view Changes...</source>
        <translation>Änderungen &amp;prüfen...</translation>
    </message>
    <message>
        <source>&amp;Restore Backup...</source>
        <translation>Sicherung &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>&amp;Find Unit...</source>
        <translation>Einheit &amp;suchen...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Max current unit</source>
        <translation>Aktuelle Einheit maximieren</translation>
    </message>
    <message>
        <source>Max all units in current list</source>
        <translation>Alle Einheiten der aktuellen Liste maximieren</translation>
    </message>
    <message>
        <source>Kill current unit</source>
        <translation>Aktuelle Einheit vernichten</translation>
    </message>
    <message>
        <source>Undo last change</source>
        <translation>Letzte Änderung zurücknehmen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Allied Units</source>
        <translation>Alliierte Einheiten</translation>
    </message>
    <message>
        <source>Axis Units</source>
        <translation>Einheiten der Achse</translation>
    </message>
    <message>
        <source>Change Class</source>
        <translation>Klasse ändern</translation>
    </message>
    <message>
        <source>Change Transp.</source>
        <translation>Transp. ändern</translation>
    </message>
    <message>
        <source>Allies</source>
        <translation>Alliierte</translation>
    </message>
    <message>
        <source>valid values: 0 (?) - 65535</source>
        <translation>gültige Werte: 0 (?) - 65535</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation>Achse</translation>
    </message>
    <message>
        <source>valid values: 0 (!) - 65535</source>
        <translation>gültige Werte: 0 (!) - 65535</translation>
    </message>
    <message>
        <source>E&amp;quipment File...</source>
        <translation>&amp;Ausrüstungsdatei...</translation>
    </message>
    <message>
        <source>Allied units</source>
        <translation>Alliierte Einheiten</translation>
    </message>
    <message>
        <source>Axis units</source>
        <translation>Einheiten der Achse</translation>
    </message>
    <message>
        <source>Allied prestige</source>
        <translation>Prestige der Alliierten</translation>
    </message>
    <message>
        <source>Axis prestige</source>
        <translation>Prestige der Achse</translation>
    </message>
</context>
<context>
    <name>tarvik::ToolPanel</name>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
</context>
<context>
    <name>tarvik::UnitPanel</name>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>valid values: 0 - 30</source>
        <translation>gültige Werte: 0 - 30</translation>
    </message>
    <message>
        <source>Experience</source>
        <translation>Erfahrung</translation>
    </message>
    <message>
        <source>valid values: 0 (killed) - 15 </source>
        <translation>gültige Werte: 0 (vernichtet) - 15 </translation>
    </message>
    <message>
        <source>Entrench.</source>
        <translation>Eingegr.</translation>
    </message>
    <message>
        <source>valid values: 0 - 8</source>
        <translation>gültige Werte: 0 - 8</translation>
    </message>
    <message>
        <source>Fuel</source>
        <translation>Treibstoff</translation>
    </message>
    <message>
        <source>valid values: 0 - 255</source>
        <translation>gültige Werte: 0 - 255</translation>
    </message>
    <message>
        <source>Ammo</source>
        <translation>Munition</translation>
    </message>
    <message>
        <source>X-Coord.</source>
        <translation>X-Koord.</translation>
    </message>
    <message>
        <source>valid values: 0 - 255 / check the map before editing</source>
        <translation>gültige Werte: 0 - 255 / vor dem Ändern die Karte prüfen</translation>
    </message>
    <message>
        <source>Y-Coord.</source>
        <translation>Y-Koord.</translation>
    </message>
    <message>
        <source>Unit moved</source>
        <translation>Gezogen</translation>
    </message>
    <message>
        <source>Class of Unit</source>
        <translation>Klasse der Einheit</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>%1 (from 0 to %2)</source>
        <translation>%1 (von 0 bis %2)</translation>
    </message>
</context>
<context>
    <name>tarvik::UnitTypes</name>
    <message>
        <source>Infantry</source>
        <translation>Infanterie</translation>
    </message>
    <message>
        <source>Tank</source>
        <translation>Panzer</translation>
    </message>
    <message>
        <source>Recon</source>
        <translation>Aufklärung</translation>
    </message>
    <message>
        <source>Anti-tank</source>
        <translation>Pak</translation>
    </message>
    <message>
        <source>Artillery</source>
        <translation>Artillerie</translation>
    </message>
    <message>
        <source>Anti-aircraft</source>
        <translation>Flak</translation>
    </message>
    <message>
        <source>Air Defense</source>
        <translation>Flugabwehr</translation>
    </message>
    <message>
        <source>Fortification</source>
        <translation>Befestigung</translation>
    </message>
    <message>
        <source>Fighter</source>
        <translation>Jäger</translation>
    </message>
    <message>
        <source>Tac. Bomber</source>
        <translation>Takt. Bomber</translation>
    </message>
    <message>
        <source>Level Bomber</source>
        <translation>Bomber</translation>
    </message>
    <message>
        <source>Submarine</source>
        <translation>U-Boot</translation>
    </message>
    <message>
        <source>Destroyer</source>
        <translation>Zerstörer</translation>
    </message>
    <message>
        <source>Capital ship</source>
        <translation>Kampfschiff</translation>
    </message>
    <message>
        <source>Carrier</source>
        <translation>Träger</translation>
    </message>
    <message>
        <source>Land Transp.</source>
        <translation>Landtransp.</translation>
    </message>
    <message>
        <source>Air Transp.</source>
        <translation>Lufttransp.</translation>
    </message>
    <message>
        <source>Naval Trans.</source>
        <translation>Seetransp.</translation>
    </message>
</context>
<context>
    <name>tarvik::UnitsTableCommands</name>
    <message>
        <source>&amp;Units Table</source>
        <translation>Einheiten&amp;tabelle</translation>
    </message>
    <message>
        <source>&amp;Batch Edit...</source>
        <translation>Sammel&amp;bearbeitung...</translation>
    </message>
    <message>
        <source>E&amp;xport Units...</source>
        <translation>Einheiten e&amp;xportieren...</translation>
    </message>
    <message>
        <source>&amp;Import Units...</source>
        <translation>Einheiten &amp;importieren...</translation>
    </message>
    <message>
        <source>Export Units</source>
        <translation>Einheiten exportieren</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Import Units</source>
        <translation>Einheiten importieren</translation>
    </message>
    <message>
        <source>Error reading file.
%1</source>
        <translation>Fehler beim Lesen der Datei.
%1</translation>
    </message>
    <message>
        <source>Import Units: </source>
        <translation>Einheiten importieren: </translation>
    </message>
    <message>
        <source>No changes.</source>
        <translation>Keine Änderungen.</translation>
    </message>
    <message>
        <source>1 unit</source>
        <translation>1 Einheit</translation>
    </message>
    <message>
        <source>%1 units</source>
        <translation>%1 Einheiten</translation>
    </message>
</context>
<context>
    <name>tarvik::UnitsTableWindow</name>
    <message>
        <source>Units Table</source>
        <translation>Einheitentabelle</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Set Value...</source>
        <translation>Wert &amp;setzen...</translation>
    </message>
    <message>
        <source>&amp;Batch Edit...</source>
        <translation>Sammel&amp;bearbeitung...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>%1 of %2 units</source>
        <translation>%1 von %2 Einheiten</translation>
    </message>
    <message>
        <source>Paste: %1 units</source>
        <translation>Einfügen: %1 Einheiten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Fi&amp;lter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Paste: 1 unit</source>
        <translation>Einfügen: 1 Einheit</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
</context>
</TS>
