<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>Weich</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Hart</translation>
    </message>
    <message>
        <source>Plane</source>
        <translation>Flugzeug</translation>
    </message>
    <message>
        <source>Ship</source>
        <translation>Schiff</translation>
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
        <source>Undo changes of this unit</source>
        <translation>Änderungen dieser Einheit zurücknehmen</translation>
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
</context>
</TS>
