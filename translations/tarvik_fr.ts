<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>tarvik::BatchEditDialog</name>
    <message>
        <source>Batch Edit</source>
        <translation>Modification groupée</translation>
    </message>
    <message>
        <source>Set Value</source>
        <translation>Définir la valeur</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>&amp;Unités :</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Unités :</translation>
    </message>
    <message>
        <source>&amp;Set:</source>
        <translation>&amp;Valeurs :</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>%1 units selected</source>
        <translation>%1 unités sélectionnées</translation>
    </message>
    <message>
        <source>%1 of %2 units</source>
        <translation>%1 sur %2 unités</translation>
    </message>
    <message>
        <source>No changes.</source>
        <translation>Aucune modification.</translation>
    </message>
    <message>
        <source>%1 values of %2 units change.</source>
        <translation>%1 valeurs de %2 unités changent.</translation>
    </message>
    <message>
        <source>1 value of 1 unit changes.</source>
        <translation>1 valeur de 1 unité change.</translation>
    </message>
    <message>
        <source>%1 values of 1 unit change.</source>
        <translation>%1 valeurs de 1 unité changent.</translation>
    </message>
    <message>
        <source>One value outside its range stays as it is.</source>
        <translation>Une valeur hors de sa plage reste telle quelle.</translation>
    </message>
    <message>
        <source>%1 values outside their ranges stay as they are.</source>
        <translation>%1 valeurs hors de leur plage restent telles quelles.</translation>
    </message>
    <message>
        <source>Set Value: </source>
        <translation>Définir la valeur : </translation>
    </message>
    <message>
        <source>Batch Edit: </source>
        <translation>Modification groupée : </translation>
    </message>
    <message>
        <source> (%1 units)</source>
        <translation> (%1 unités)</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Aperçu</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Fields: %1
Values: a number, +N or -N, max, or cap (fuel and ammo)</source>
        <translation>Champs : %1
Valeurs : un nombre, +N ou -N, max, ou cap (carburant et munitions)</translation>
    </message>
    <message>
        <source>1 unit selected</source>
        <translation>1 unité sélectionnée</translation>
    </message>
    <message>
        <source> (1 unit)</source>
        <translation> (1 unité)</translation>
    </message>
    <message>
        <source>Planned changes</source>
        <translation>Modifications prévues</translation>
    </message>
</context>
<context>
    <name>tarvik::ChangeList</name>
    <message>
        <source>Side</source>
        <translation>Camp</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Champ</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Ancien</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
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
        <translation>Vérifier la partie</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Gravité</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Camp</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Trouvé</translation>
    </message>
    <message>
        <source>Suggested</source>
        <translation>Suggéré</translation>
    </message>
    <message>
        <source>No findings.</source>
        <translation>Aucun problème trouvé.</translation>
    </message>
    <message>
        <source>Movement from the class&apos;s MVT, fuel and ammunition down to its capacity</source>
        <translation>Mouvement selon le MVT de la classe, carburant et munitions ramenés à sa capacité</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>C&amp;heck before every save</source>
        <translation>&amp;Vérifier avant chaque enregistrement</translation>
    </message>
    <message>
        <source>&amp;Fix</source>
        <translation>&amp;Corriger</translation>
    </message>
    <message>
        <source>The class checks need the equipment catalogue (Panzequp.eqp), which could not be read; only the ranges of the values were checked.</source>
        <translation>Les vérifications des classes ont besoin du catalogue d&apos;équipement (Panzequp.eqp), qui n&apos;a pas pu être lu ; seules les plages des valeurs ont été vérifiées.</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Problèmes trouvés</translation>
    </message>
</context>
<context>
    <name>tarvik::CommandGuard</name>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
</context>
<context>
    <name>tarvik::CompareDialog</name>
    <message>
        <source>Compare</source>
        <translation>Comparaison</translation>
    </message>
    <message>
        <source>Old: %1
New: %2</source>
        <translation>Ancien : %1
Nouveau : %2</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>Attention : </translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Camp</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Quoi</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Ancien</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>No differences.</source>
        <translation>Aucune différence.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&amp;Hide positions and the moved flag</source>
        <translation>&amp;Masquer les positions et l&apos;indicateur de déplacement</translation>
    </message>
</context>
<context>
    <name>tarvik::DisplayNames</name>
    <message>
        <source>Allied</source>
        <translation>Allié</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation>Axe</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>invalid</source>
        <translation>invalide</translation>
    </message>
    <message>
        <source>suspicious</source>
        <translation>douteux</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Camp</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Empl.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Classe</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>Class No.</source>
        <translation>N° classe</translation>
    </message>
    <message>
        <source>Transport No.</source>
        <translation>N° transport</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>Experience</source>
        <translation>Expérience</translation>
    </message>
    <message>
        <source>Entrench.</source>
        <translation>Retranch.</translation>
    </message>
    <message>
        <source>Fuel</source>
        <translation>Carburant</translation>
    </message>
    <message>
        <source>Ammo</source>
        <translation>Munitions</translation>
    </message>
    <message>
        <source>X-Coord.</source>
        <translation>Coord. X</translation>
    </message>
    <message>
        <source>Y-Coord.</source>
        <translation>Coord. Y</translation>
    </message>
    <message>
        <source>Moved</source>
        <translation>Déplacée</translation>
    </message>
    <message>
        <source>Movement</source>
        <translation>Mouvement</translation>
    </message>
    <message>
        <source>Dead</source>
        <translation>Détruite</translation>
    </message>
    <message>
        <source>strength</source>
        <translation>force</translation>
    </message>
    <message>
        <source>experience</source>
        <translation>expérience</translation>
    </message>
    <message>
        <source>entrenchment</source>
        <translation>retranchement</translation>
    </message>
    <message>
        <source>fuel</source>
        <translation>carburant</translation>
    </message>
    <message>
        <source>ammunition</source>
        <translation>munitions</translation>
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
        <translation>déplacée</translation>
    </message>
    <message>
        <source>class</source>
        <translation>classe</translation>
    </message>
    <message>
        <source>transport</source>
        <translation>transport</translation>
    </message>
    <message>
        <source>movement</source>
        <translation>mouvement</translation>
    </message>
    <message>
        <source>prestige</source>
        <translation>prestige</translation>
    </message>
    <message>
        <source>appears</source>
        <translation>apparaît</translation>
    </message>
    <message>
        <source>gone</source>
        <translation>disparue</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>killed</source>
        <translation>détruite</translation>
    </message>
    <message>
        <source>revived</source>
        <translation>ranimée</translation>
    </message>
    <message>
        <source>moved</source>
        <comment>moved from hex to hex</comment>
        <translation>déplacée</translation>
    </message>
    <message>
        <source>moved flag</source>
        <translation>indicateur de déplacement</translation>
    </message>
    <message>
        <source>1 byte not shown differs</source>
        <translation>1 octet non affiché diffère</translation>
    </message>
    <message>
        <source>%1 bytes not shown differ</source>
        <translation>%1 octets non affichés diffèrent</translation>
    </message>
    <message>
        <source>1 byte outside the units and prestige differs</source>
        <translation>1 octet hors des unités et du prestige diffère</translation>
    </message>
    <message>
        <source>%1 bytes outside the units and prestige differ</source>
        <translation>%1 octets hors des unités et du prestige diffèrent</translation>
    </message>
    <message>
        <source>class %1 is not in the catalogue</source>
        <translation>la classe %1 n&apos;est pas dans le catalogue</translation>
    </message>
    <message>
        <source>%1 (not in the catalogue)</source>
        <translation>%1 (absent du catalogue)</translation>
    </message>
    <message>
        <source>transport %1 is not in the catalogue</source>
        <translation>le transport %1 n&apos;est pas dans le catalogue</translation>
    </message>
    <message>
        <source>transport %1 is of type %2, not a transport</source>
        <translation>le transport %1 est de type %2, pas un transport</translation>
    </message>
    <message>
        <source>%1 %2 is outside its range %3–%4</source>
        <translation>%1 %2 est hors de sa plage %3–%4</translation>
    </message>
    <message>
        <source>movement %1 is not the MVT %2 of %3</source>
        <translation>mouvement %1 différent du MVT %2 de %3</translation>
    </message>
    <message>
        <source>fuel %1 is above the FUEL %2 of %3</source>
        <translation>carburant %1 au-dessus du FUEL %2 de %3</translation>
    </message>
    <message>
        <source>ammunition %1 is above the AMM %2 of %3</source>
        <translation>munitions %1 au-dessus de l&apos;AMM %2 de %3</translation>
    </message>
    <message>
        <source>The saved games are of different scenarios (%1, %2); their units are compared by slot.</source>
        <translation>Les parties sont de scénarios différents (%1, %2) ; leurs unités sont comparées par emplacement.</translation>
    </message>
</context>
<context>
    <name>tarvik::EquipListModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
</context>
<context>
    <name>tarvik::FindDialog</name>
    <message>
        <source>Find Unit</source>
        <translation>Chercher une unité</translation>
    </message>
    <message>
        <source>%1 %2: %3, strength %4, %5</source>
        <translation>%1 %2 : %3, force %4, %5</translation>
    </message>
    <message>
        <source>Find unit</source>
        <translation>Chercher une unité</translation>
    </message>
    <message>
        <source>Units found</source>
        <translation>Unités trouvées</translation>
    </message>
</context>
<context>
    <name>tarvik::HistoryPanel</name>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>&lt;opened file&gt;</source>
        <translation>&lt;fichier ouvert&gt;</translation>
    </message>
    <message>
        <source>Steps of the history</source>
        <translation>Étapes de l&apos;historique</translation>
    </message>
</context>
<context>
    <name>tarvik::HistoryWiring</name>
    <message>
        <source>Undo &amp;Change</source>
        <translation>A&amp;nnuler la modification</translation>
    </message>
    <message>
        <source>U&amp;ndo </source>
        <translation>A&amp;nnuler : </translation>
    </message>
    <message>
        <source>&amp;Redo Change</source>
        <translation>&amp;Rétablir la modification</translation>
    </message>
    <message>
        <source>&amp;Redo </source>
        <translation>&amp;Rétablir : </translation>
    </message>
</context>
<context>
    <name>tarvik::MapController</name>
    <message>
        <source>&amp;Map</source>
        <translation>&amp;Carte</translation>
    </message>
    <message>
        <source>Undo &amp;Change</source>
        <translation>A&amp;nnuler la modification</translation>
    </message>
    <message>
        <source>&amp;Redo Change</source>
        <translation>&amp;Rétablir la modification</translation>
    </message>
    <message>
        <source>Position of %1: %2,%3 → %4,%5</source>
        <translation>Position de %1 : %2,%3 → %4,%5</translation>
    </message>
    <message>
        <source>Export &amp;Map Picture...</source>
        <translation>Exporter l&apos;i&amp;mage de la carte...</translation>
    </message>
</context>
<context>
    <name>tarvik::MapView</name>
    <message>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>X-Coord. %1  Y-Coord. %2</source>
        <translation>Coord. X %1  Coord. Y %2</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;%2&lt;br&gt;Strength %3&lt;br&gt;Experience %4</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;%2&lt;br&gt;Force %3&lt;br&gt;Expérience %4</translation>
    </message>
    <message>
        <source>%1 lies outside the map (X-Coord. %2  Y-Coord. %3)</source>
        <translation>%1 est hors de la carte (Coord. X %2  Coord. Y %3)</translation>
    </message>
    <message>
        <source>1 unit outside the map</source>
        <translation>1 unité hors de la carte</translation>
    </message>
    <message>
        <source>%1 units outside the map</source>
        <translation>%1 unités hors de la carte</translation>
    </message>
</context>
<context>
    <name>tarvik::MapWindow</name>
    <message>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>Export Map Picture</source>
        <translation>Exporter l&apos;image de la carte</translation>
    </message>
    <message>
        <source>PNG picture (*.png)|*.png</source>
        <translation>Image PNG (*.png)|*.png</translation>
    </message>
    <message>
        <source>Cannot write the picture %1.
%2</source>
        <translation>Impossible d&apos;écrire l&apos;image %1.
%2</translation>
    </message>
    <message>
        <source>Export &amp;Map Picture...</source>
        <translation>Exporter l&apos;i&amp;mage de la carte...</translation>
    </message>
    <message>
        <source>Shift &amp;Even Columns</source>
        <translation>Décaler les colonnes &amp;paires</translation>
    </message>
    <message>
        <source>Show &amp;Dead Units</source>
        <translation>Afficher les unités &amp;détruites</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Zoom &amp;avant</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Zoom a&amp;rrière</translation>
    </message>
    <message>
        <source>&amp;Fit All Units</source>
        <translation>Ajuster à &amp;toutes les unités</translation>
    </message>
</context>
<context>
    <name>tarvik::OpenFlow</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Current file not saved. Save now?</source>
        <translation>Le fichier n&apos;est pas enregistré. L&apos;enregistrer maintenant ?</translation>
    </message>
</context>
<context>
    <name>tarvik::RecentFilesMenu</name>
    <message>
        <source>The file %1 no longer exists.</source>
        <translation>Le fichier %1 n&apos;existe plus.</translation>
    </message>
</context>
<context>
    <name>tarvik::RestoreDialog</name>
    <message>
        <source>Restore Backup</source>
        <translation>Restaurer une sauvegarde</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sauvegarde</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>Scénario</translation>
    </message>
    <message>
        <source>Units differing</source>
        <translation>Unités différentes</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Differences</source>
        <translation>&amp;Différences</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Sauvegardes</translation>
    </message>
</context>
<context>
    <name>tarvik::ReviewDialog</name>
    <message>
        <source>Review Changes</source>
        <translation>Revoir les modifications</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Camp</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Champ</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Ancien</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>No changes.</source>
        <translation>Aucune modification.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&amp;Show before every save</source>
        <translation>&amp;Afficher avant chaque enregistrement</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Modifications</translation>
    </message>
</context>
<context>
    <name>tarvik::SaveCompare</name>
    <message>
        <source>Compare &amp;With...</source>
        <translation>&amp;Comparer avec...</translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation>Comparer avec</translation>
    </message>
    <message>
        <source>Saved games (*.sav)|*.sav|All files (*.*)|*</source>
        <translation>Parties (*.sav)|*.sav|Tous les fichiers (*.*)|*</translation>
    </message>
    <message>
        <source> (with the changes not saved)</source>
        <translation> (avec les modifications non enregistrées)</translation>
    </message>
    <message>
        <source> (on disk)</source>
        <translation> (sur le disque)</translation>
    </message>
</context>
<context>
    <name>tarvik::SaveFlow</name>
    <message>
        <source>Wait...</source>
        <translation>Patientez...</translation>
    </message>
    <message>
        <source>Saving file %1</source>
        <translation>Enregistrement de %1</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>The saved game was changed by another program since it was opened. Save over it?</source>
        <translation>La partie a été modifiée par un autre programme depuis son ouverture. Enregistrer par-dessus ?</translation>
    </message>
    <message>
        <source>Save without a backup?</source>
        <translation>Enregistrer sans sauvegarde ?</translation>
    </message>
</context>
<context>
    <name>tarvik::SavedGameCheck</name>
    <message>
        <source>C&amp;heck Saved Game...</source>
        <translation>&amp;Vérifier la partie...</translation>
    </message>
    <message>
        <source>Fix 1 finding</source>
        <translation>Corriger 1 problème</translation>
    </message>
    <message>
        <source>Fix %1 findings</source>
        <translation>Corriger %1 problèmes</translation>
    </message>
</context>
<context>
    <name>tarvik::SideList</name>
    <message>
        <source>%1, dead</source>
        <translation>%1, détruite</translation>
    </message>
</context>
<context>
    <name>tarvik::TBrowseForm</name>
    <message>
        <source>Tarvik Editor Setup</source>
        <translation>Configuration de Tarvik Editor</translation>
    </message>
    <message>
        <source>Please enter location of Panzequp.eqp:</source>
        <translation>Indiquez l&apos;emplacement de Panzequp.eqp :</translation>
    </message>
    <message>
        <source>( Should be in ./Data/ )</source>
        <translation>( Devrait être dans ./Data/ )</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>File not found! - Please use Browse Button.</source>
        <translation>Fichier introuvable ! - Utilisez Parcourir.</translation>
    </message>
    <message>
        <source>Location of Panzequp.eqp</source>
        <translation>Emplacement de Panzequp.eqp</translation>
    </message>
</context>
<context>
    <name>tarvik::TCustomNumEdit</name>
    <message>
        <source>Value must be between %1 and %2</source>
        <translation>La valeur doit être comprise entre %1 et %2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>&apos;%1&apos; n&apos;est pas un nombre à virgule valide</translation>
    </message>
</context>
<context>
    <name>tarvik::TDozer</name>
    <message>
        <source>Not enough timers available</source>
        <translation>Pas assez de minuteries disponibles</translation>
    </message>
</context>
<context>
    <name>tarvik::TInfoForm</name>
    <message>
        <source>Wait...</source>
        <translation>Patientez...</translation>
    </message>
</context>
<context>
    <name>tarvik::TPrefForm</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Values used by &apos;Max&apos; - Command :</source>
        <translation>Valeurs de la commande &apos;Max&apos; :</translation>
    </message>
    <message>
        <source>Strength relative to Experience</source>
        <translation>Force selon l&apos;expérience</translation>
    </message>
    <message>
        <source>Experience</source>
        <translation>Expérience</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>Fuel</source>
        <translation>Carburant</translation>
    </message>
    <message>
        <source>Ammo</source>
        <translation>Munitions</translation>
    </message>
    <message>
        <source>Entrenchment</source>
        <translation>Retranchement</translation>
    </message>
    <message>
        <source>Unit has not moved</source>
        <translation>Unité non déplacée</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>tarvik::TUnitForm</name>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>Mou</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Dur</translation>
    </message>
    <message>
        <source>Plane</source>
        <translation>Air</translation>
    </message>
    <message>
        <source>Ship</source>
        <translation>Mer</translation>
    </message>
    <message>
        <source>Tarvik Units</source>
        <translation>Unités de Tarvik</translation>
    </message>
    <message>
        <source>Unit types</source>
        <translation>Types d&apos;unités</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Values of the entry</source>
        <translation>Valeurs de l&apos;entrée</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Élément</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Entries of the unit type</source>
        <translation>Entrées du type d&apos;unité</translation>
    </message>
</context>
<context>
    <name>tarvik::TVeldorForm</name>
    <message>
        <source>Scenario: %1</source>
        <translation>Scénario : %1</translation>
    </message>
    <message>
        <source>Scenario:</source>
        <translation>Scénario :</translation>
    </message>
    <message>
        <source>Max unit: %1</source>
        <translation>Maximiser l&apos;unité : %1</translation>
    </message>
    <message>
        <source>Max all: %1 %2 units</source>
        <translation>Tout maximiser : %1 %2 unités</translation>
    </message>
    <message>
        <source>Kill: %1</source>
        <translation>Détruire : %1</translation>
    </message>
    <message>
        <source>%1 back as selected</source>
        <translation>%1 rétablie comme sélectionnée</translation>
    </message>
    <message>
        <source>Prestige</source>
        <translation>Prestige</translation>
    </message>
    <message>
        <source>Generation %1</source>
        <translation>Génération %1</translation>
    </message>
    <message>
        <source>%1 does not fit this saved game: %2.</source>
        <translation>%1 ne correspond pas à cette partie : %2.</translation>
    </message>
    <message>
        <source>Replace %1 with %2?</source>
        <translation>Remplacer %1 par %2 ?</translation>
    </message>
    <message>
        <source> The changes not saved are lost.</source>
        <translation> Les modifications non enregistrées seront perdues.</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Max Unit</source>
        <translation>&amp;Maximiser l&apos;unité</translation>
    </message>
    <message>
        <source>Max &amp;All</source>
        <translation>Maximiser &amp;tout</translation>
    </message>
    <message>
        <source>&amp;Kill Unit</source>
        <translation>&amp;Détruire l&apos;unité</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Undo &amp;Change</source>
        <translation>A&amp;nnuler la modification</translation>
    </message>
    <message>
        <source>&amp;Redo Change</source>
        <translation>&amp;Rétablir la modification</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Historique</translation>
    </message>
    <message>
        <source>Re&amp;view Changes...</source>
        <translation>&amp;Revoir les modifications...</translation>
    </message>
    <message>
        <source>&amp;Restore Backup...</source>
        <translation>Res&amp;taurer une sauvegarde...</translation>
    </message>
    <message>
        <source>&amp;Find Unit...</source>
        <translation>&amp;Chercher une unité...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>Max current unit</source>
        <translation>Maximiser l&apos;unité courante</translation>
    </message>
    <message>
        <source>Max all units in current list</source>
        <translation>Maximiser toutes les unités de la liste</translation>
    </message>
    <message>
        <source>Kill current unit</source>
        <translation>Détruire l&apos;unité courante</translation>
    </message>
    <message>
        <source>Undo last change</source>
        <translation>Annuler la dernière modification</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Allied Units</source>
        <translation>Unités alliées</translation>
    </message>
    <message>
        <source>Axis Units</source>
        <translation>Unités de l&apos;Axe</translation>
    </message>
    <message>
        <source>Change Class</source>
        <translation>Changer classe</translation>
    </message>
    <message>
        <source>Change Transp.</source>
        <translation>Changer transp.</translation>
    </message>
    <message>
        <source>Allies</source>
        <translation>Alliés</translation>
    </message>
    <message>
        <source>valid values: 0 (?) - 65535</source>
        <translation>valeurs valides : 0 (?) - 65535</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation>Axe</translation>
    </message>
    <message>
        <source>valid values: 0 (!) - 65535</source>
        <translation>valeurs valides : 0 (!) - 65535</translation>
    </message>
    <message>
        <source>E&amp;quipment File...</source>
        <translation>&amp;Fichier d&apos;équipement...</translation>
    </message>
    <message>
        <source>Allied units</source>
        <translation>Unités alliées</translation>
    </message>
    <message>
        <source>Axis units</source>
        <translation>Unités de l&apos;Axe</translation>
    </message>
    <message>
        <source>Allied prestige</source>
        <translation>Prestige des Alliés</translation>
    </message>
    <message>
        <source>Axis prestige</source>
        <translation>Prestige de l&apos;Axe</translation>
    </message>
</context>
<context>
    <name>tarvik::ToolPanel</name>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
</context>
<context>
    <name>tarvik::UnitPanel</name>
    <message>
        <source>Strength</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>valid values: 0 - 30</source>
        <translation>valeurs valides : 0 - 30</translation>
    </message>
    <message>
        <source>Experience</source>
        <translation>Expérience</translation>
    </message>
    <message>
        <source>valid values: 0 (killed) - 15 </source>
        <translation>valeurs valides : 0 (détruite) - 15 </translation>
    </message>
    <message>
        <source>Entrench.</source>
        <translation>Retranch.</translation>
    </message>
    <message>
        <source>valid values: 0 - 8</source>
        <translation>valeurs valides : 0 - 8</translation>
    </message>
    <message>
        <source>Fuel</source>
        <translation>Carburant</translation>
    </message>
    <message>
        <source>valid values: 0 - 255</source>
        <translation>valeurs valides : 0 - 255</translation>
    </message>
    <message>
        <source>Ammo</source>
        <translation>Munitions</translation>
    </message>
    <message>
        <source>X-Coord.</source>
        <translation>Coord. X</translation>
    </message>
    <message>
        <source>valid values: 0 - 255 / check the map before editing</source>
        <translation>valeurs valides : 0 - 255 / vérifier la carte avant de modifier</translation>
    </message>
    <message>
        <source>Y-Coord.</source>
        <translation>Coord. Y</translation>
    </message>
    <message>
        <source>Unit moved</source>
        <translation>Déplacée</translation>
    </message>
    <message>
        <source>Class of Unit</source>
        <translation>Classe de l&apos;unité</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>%1 (from 0 to %2)</source>
        <translation>%1 (de 0 à %2)</translation>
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
        <translation>Char</translation>
    </message>
    <message>
        <source>Recon</source>
        <translation>Reconn.</translation>
    </message>
    <message>
        <source>Anti-tank</source>
        <translation>Antichar</translation>
    </message>
    <message>
        <source>Artillery</source>
        <translation>Artillerie</translation>
    </message>
    <message>
        <source>Anti-aircraft</source>
        <translation>Antiaérien</translation>
    </message>
    <message>
        <source>Air Defense</source>
        <translation>Déf. aér.</translation>
    </message>
    <message>
        <source>Fortification</source>
        <translation>Fortification</translation>
    </message>
    <message>
        <source>Fighter</source>
        <translation>Chasseur</translation>
    </message>
    <message>
        <source>Tac. Bomber</source>
        <translation>Bomb. tact.</translation>
    </message>
    <message>
        <source>Level Bomber</source>
        <translation>Bombardier</translation>
    </message>
    <message>
        <source>Submarine</source>
        <translation>Sous-marin</translation>
    </message>
    <message>
        <source>Destroyer</source>
        <translation>Destroyer</translation>
    </message>
    <message>
        <source>Capital ship</source>
        <translation>Cuirassé</translation>
    </message>
    <message>
        <source>Carrier</source>
        <translation>Porte-avions</translation>
    </message>
    <message>
        <source>Land Transp.</source>
        <translation>Transp. terr.</translation>
    </message>
    <message>
        <source>Air Transp.</source>
        <translation>Transp. air</translation>
    </message>
    <message>
        <source>Naval Trans.</source>
        <translation>Transp. mer</translation>
    </message>
</context>
<context>
    <name>tarvik::UnitsTableCommands</name>
    <message>
        <source>&amp;Units Table</source>
        <translation>&amp;Tableau des unités</translation>
    </message>
    <message>
        <source>&amp;Batch Edit...</source>
        <translation>Modification &amp;groupée...</translation>
    </message>
    <message>
        <source>E&amp;xport Units...</source>
        <translation>E&amp;xporter les unités...</translation>
    </message>
    <message>
        <source>&amp;Import Units...</source>
        <translation>&amp;Importer des unités...</translation>
    </message>
    <message>
        <source>Export Units</source>
        <translation>Exporter les unités</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
    <message>
        <source>Import Units</source>
        <translation>Importer des unités</translation>
    </message>
    <message>
        <source>Error reading file.
%1</source>
        <translation>Erreur de lecture du fichier.
%1</translation>
    </message>
    <message>
        <source>Import Units: </source>
        <translation>Importer des unités : </translation>
    </message>
    <message>
        <source>No changes.</source>
        <translation>Aucune modification.</translation>
    </message>
    <message>
        <source>1 unit</source>
        <translation>1 unité</translation>
    </message>
    <message>
        <source>%1 units</source>
        <translation>%1 unités</translation>
    </message>
</context>
<context>
    <name>tarvik::UnitsTableWindow</name>
    <message>
        <source>Units Table</source>
        <translation>Tableau des unités</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Annuler : %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Rétablir : %1</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>&amp;Set Value...</source>
        <translation>&amp;Définir la valeur...</translation>
    </message>
    <message>
        <source>&amp;Batch Edit...</source>
        <translation>Modification &amp;groupée...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>%1 of %2 units</source>
        <translation>%1 sur %2 unités</translation>
    </message>
    <message>
        <source>Paste: %1 units</source>
        <translation>Coller : %1 unités</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Fi&amp;lter:</source>
        <translation>Fi&amp;ltre :</translation>
    </message>
    <message>
        <source>Paste: 1 unit</source>
        <translation>Coller : 1 unité</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Unités</translation>
    </message>
</context>
</TS>
