<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>       by Orrilon</source>
        <translation>       von Orrilon</translation>
    </message>
    <message>
        <source>  Version 1.2</source>
        <translation>  Version 1.2</translation>
    </message>
    <message>
        <source>  Allows WAV files up to 62K !!!</source>
        <translation>  Erlaubt WAV-Dateien bis 62K !!!</translation>
    </message>
    <message>
        <source>  Decompiles gestures into individual files.</source>
        <translation>  Zerlegt Gesten in einzelne Dateien.</translation>
    </message>
    <message>
        <source>  92K limit on total gesture and Gesture Preview</source>
        <translation>  92K Grenze für die ganze Geste und Gestenvorschau</translation>
    </message>
    <message>
        <source>About Mimecraft</source>
        <translation>Über Mimecraft</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Closes the About box</source>
        <translation>Schließt das Info-Fenster</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Save Animation as</source>
        <translation>Animation speichern unter</translation>
    </message>
    <message>
        <source>VP Animation File (*.gif)|*.gif|</source>
        <translation>VP-Animationsdatei (*.gif)|*.gif|</translation>
    </message>
    <message>
        <source>Save Button as</source>
        <translation>Button speichern unter</translation>
    </message>
    <message>
        <source>VP Button File (*.gif)|*.gif|</source>
        <translation>VP-Buttondatei (*.gif)|*.gif|</translation>
    </message>
    <message>
        <source>Save WAV as</source>
        <translation>WAV speichern unter</translation>
    </message>
    <message>
        <source>WAV File (*.wav)|*.wav|</source>
        <translation>WAV-Datei (*.wav)|*.wav|</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source> Select Animation GIF file</source>
        <translation> Animations-GIF-Datei wählen</translation>
    </message>
    <message>
        <source> Select WAV file</source>
        <translation> WAV-Datei wählen</translation>
    </message>
    <message>
        <source> Select Button GIF file</source>
        <translation> Button-GIF-Datei wählen</translation>
    </message>
    <message>
        <source>VP Gesture File (*.vpa)|*.vpa|</source>
        <translation>VP-Gestendatei (*.vpa)|*.vpa|</translation>
    </message>
    <message>
        <source>Gif Files (*.gif)|*.gif|Animations and clips (*.gif *.png *.apng *.webp *.mp4 *.m4v *.mov *.webm *.mkv *.avi)|*.gif;*.png;*.apng;*.webp;*.mp4;*.m4v;*.mov;*.webm;*.mkv;*.avi|</source>
        <translation>GIF-Dateien (*.gif)|*.gif|Animationen und Clips (*.gif *.png *.apng *.webp *.mp4 *.m4v *.mov *.webm *.mkv *.avi)|*.gif;*.png;*.apng;*.webp;*.mp4;*.m4v;*.mov;*.webm;*.mkv;*.avi|</translation>
    </message>
    <message>
        <source>Sound Files (*.wav)|*.wav|</source>
        <translation>Sounddateien (*.wav)|*.wav|</translation>
    </message>
    <message>
        <source>Gif Files 20x20 (*.gif)|*.gif|</source>
        <translation>GIF-Dateien 20x20 (*.gif)|*.gif|</translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>Find Gestures</source>
        <translation>Gesten suchen</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>Gestures found</source>
        <translation>Gefundene Gesten</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Tag Line</source>
        <translation>Textzeile</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Searching %1</source>
        <translation>Suche in %1</translation>
    </message>
    <message>
        <source>the search could not start</source>
        <translation>die Suche konnte nicht beginnen</translation>
    </message>
    <message>
        <source>Searching %1 - %2 folders, %3 files, %4 found</source>
        <translation>Suche in %1 - %2 Ordner, %3 Dateien, %4 gefunden</translation>
    </message>
    <message>
        <source>There is no folder %1.</source>
        <translation>Es gibt keinen Ordner %1.</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder.</source>
        <translation>%1 ist eine Datei, kein Ordner.</translation>
    </message>
    <message>
        <source>The folder %1 can&apos;t be read.</source>
        <translation>Der Ordner %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Stopped: %1 found so far in %2</source>
        <translation>Angehalten: bisher %1 gefunden in %2</translation>
    </message>
    <message>
        <source>%1 found in %2</source>
        <translation>%1 gefunden in %2</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Mimecraft Help</source>
        <translation>Mimecraft-Hilfe</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Search this page</source>
        <translation>Auf dieser Seite suchen</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save Animation</source>
        <translation>Animation speichern</translation>
    </message>
    <message>
        <source>Save ani. as</source>
        <translation>Ani. speichern</translation>
    </message>
    <message>
        <source>Save Wave</source>
        <translation>Wave speichern</translation>
    </message>
    <message>
        <source>Save wav as</source>
        <translation>WAV speichern</translation>
    </message>
    <message>
        <source>Save Button</source>
        <translation>Button speichern</translation>
    </message>
    <message>
        <source>Save button as</source>
        <translation>Button speichern</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Choose Files</source>
        <translation>Dateien wählen</translation>
    </message>
    <message>
        <source>Animation File</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Wav File</source>
        <translation>WAV-Datei</translation>
    </message>
    <message>
        <source>Button File</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Tag Line</source>
        <translation>Textzeile</translation>
    </message>
    <message>
        <source>Size in Bytes:</source>
        <translation>Größe in Bytes:</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Transparent Color</source>
        <translation>Transparente Farbe</translation>
    </message>
    <message>
        <source>Red:</source>
        <translation>Rot:</translation>
    </message>
    <message>
        <source>Green:</source>
        <translation>Grün:</translation>
    </message>
    <message>
        <source>Blue:</source>
        <translation>Blau:</translation>
    </message>
    <message>
        <source>Animation Loop</source>
        <translation>Animation wiederholen</translation>
    </message>
    <message>
        <source>Loop back to Frame #</source>
        <translation>Zurück zu Bild Nr.</translation>
    </message>
    <message>
        <source>&lt;--- First frame is 0</source>
        <translation>&lt;--- Erstes Bild ist 0</translation>
    </message>
    <message>
        <source>Animation reverse at end </source>
        <translation>Animation am Ende rückwärts </translation>
    </message>
    <message>
        <source>Animation Frame Width:</source>
        <translation>Bildbreite der Animation:</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Press to Test !</source>
        <translation>Zum Testen drücken !</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Start Sound on Frame #</source>
        <translation>Sound starten bei Bild Nr.</translation>
    </message>
    <message>
        <source>Start Sound one time Only</source>
        <translation>Sound nur einmal starten</translation>
    </message>
    <message>
        <source>Test !</source>
        <translation>Test !</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Use PageUp and PageDown to change frames.</source>
        <translation>Mit Bild auf und Bild ab die Bilder wechseln.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Save as</source>
        <translation>Speichern &amp;unter</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Save Animation as</source>
        <translation>Animation speichern unter</translation>
    </message>
    <message>
        <source>Save WAV as</source>
        <translation>WAV speichern unter</translation>
    </message>
    <message>
        <source>Save Button as</source>
        <translation>Button speichern unter</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Animation Frame Width</source>
        <translation>Bildbreite der Animation</translation>
    </message>
    <message>
        <source>The animation: a GIF film strip of frames side by side</source>
        <translation>Die Animation: ein GIF-Filmstreifen mit Bildern nebeneinander</translation>
    </message>
    <message>
        <source>The sound played with the animation (optional)</source>
        <translation>Der Sound zur Animation (freiwillig)</translation>
    </message>
    <message>
        <source>The 20 x 20 pixel button picture (a GIF)</source>
        <translation>Das Buttonbild mit 20 x 20 Pixeln (ein GIF)</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>The transparent colour&apos;s red value, 0 to 255</source>
        <translation>Der Rotwert der transparenten Farbe, 0 bis 255</translation>
    </message>
    <message>
        <source>The transparent colour&apos;s green value, 0 to 255</source>
        <translation>Der Grünwert der transparenten Farbe, 0 bis 255</translation>
    </message>
    <message>
        <source>The transparent colour&apos;s blue value, 0 to 255</source>
        <translation>Der Blauwert der transparenten Farbe, 0 bis 255</translation>
    </message>
    <message>
        <source>The first frame is 0</source>
        <translation>Das erste Bild ist 0</translation>
    </message>
    <message>
        <source>The width of one frame of the film strip, in pixels</source>
        <translation>Die Breite eines Bildes des Filmstreifens, in Pixeln</translation>
    </message>
    <message>
        <source>Choose the animation file</source>
        <translation>Die Animationsdatei wählen</translation>
    </message>
    <message>
        <source>Choose the sound file</source>
        <translation>Die Sounddatei wählen</translation>
    </message>
    <message>
        <source>Choose the button file</source>
        <translation>Die Buttondatei wählen</translation>
    </message>
    <message>
        <source>Whether the colour given by Red, Green and Blue is drawn transparent</source>
        <translation>Ob die mit Rot, Grün und Blau angegebene Farbe transparent gezeichnet wird</translation>
    </message>
    <message>
        <source>Whether the animation loops</source>
        <translation>Ob die Animation wiederholt wird</translation>
    </message>
    <message>
        <source>Animation reverse at end</source>
        <translation>Animation am Ende rückwärts</translation>
    </message>
    <message>
        <source>Whether the animation plays backwards at its end</source>
        <translation>Ob die Animation an ihrem Ende rückwärts läuft</translation>
    </message>
    <message>
        <source>Whether the sound starts on the first run only</source>
        <translation>Ob der Sound nur beim ersten Durchlauf startet</translation>
    </message>
    <message>
        <source>Preview the button, the film strip and the animation</source>
        <translation>Vorschau des Buttons, des Filmstreifens und der Animation</translation>
    </message>
    <message>
        <source>Make Gesture</source>
        <translation>Geste bauen</translation>
    </message>
    <message>
        <source>Build the gesture file</source>
        <translation>Die Gestendatei bauen</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>The frame of the animation shown now</source>
        <translation>Das gerade gezeigte Bild der Animation</translation>
    </message>
    <message>
        <source>Film strip</source>
        <translation>Filmstreifen</translation>
    </message>
    <message>
        <source>The animation&apos;s film strip</source>
        <translation>Der Filmstreifen der Animation</translation>
    </message>
    <message>
        <source>Steps through the frames of the animation</source>
        <translation>Blättert durch die Bilder der Animation</translation>
    </message>
    <message>
        <source>Animation size in bytes</source>
        <translation>Größe der Animation in Bytes</translation>
    </message>
    <message>
        <source>Sound size in bytes</source>
        <translation>Größe des Sounds in Bytes</translation>
    </message>
    <message>
        <source>Button size in bytes</source>
        <translation>Größe des Buttons in Bytes</translation>
    </message>
    <message>
        <source>Total size in bytes</source>
        <translation>Gesamtgröße in Bytes</translation>
    </message>
    <message>
        <source>The gesture&apos;s tag line, up to %1 characters</source>
        <translation>Die Textzeile der Geste, bis zu %1 Zeichen</translation>
    </message>
    <message>
        <source>The tag line can&apos;t hold these characters, so they were left out:</source>
        <translation>Die Textzeile kann diese Zeichen nicht aufnehmen, sie wurden weggelassen:</translation>
    </message>
    <message>
        <source>Make<byte value="xd"/>
Gesture</source>
        <translation>Geste<byte value="xd"/>
bauen</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>If you would like to have this program open gesture files when you click on them choose OK, if not choose Cancel.</source>
        <translation>Wenn dieses Programm Gestendateien öffnen soll, wenn Sie sie anklicken, wählen Sie OK, sonst Abbrechen.</translation>
    </message>
    <message>
        <source>Gesture Association</source>
        <translation>Gestendateien zuordnen</translation>
    </message>
    <message>
        <source>An unexpected error has occured.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Sorry the help file was not found.</source>
        <translation>Die Hilfedatei wurde leider nicht gefunden.</translation>
    </message>
    <message>
        <source>%1 Already exists, Overwrite ?</source>
        <translation>%1 existiert bereits, überschreiben ?</translation>
    </message>
    <message>
        <source>Confirm Overwrite</source>
        <translation>Überschreiben bestätigen</translation>
    </message>
    <message>
        <source>Tag Line not entered.</source>
        <translation>Keine Textzeile eingegeben.</translation>
    </message>
    <message>
        <source>Animation Width not entered.</source>
        <translation>Keine Bildbreite der Animation eingegeben.</translation>
    </message>
    <message>
        <source>Animation File not found or invalid.</source>
        <translation>Animationsdatei nicht gefunden oder ungültig.</translation>
    </message>
    <message>
        <source>Animation File is too big.</source>
        <translation>Animationsdatei ist zu groß.</translation>
    </message>
    <message>
        <source>WAV file does not exist.</source>
        <translation>WAV-Datei existiert nicht.</translation>
    </message>
    <message>
        <source>Wav file is too big.</source>
        <translation>WAV-Datei ist zu groß.</translation>
    </message>
    <message>
        <source>Button file not found or invalid.</source>
        <translation>Buttondatei nicht gefunden oder ungültig.</translation>
    </message>
    <message>
        <source>No Gesture VPA filename entered.<byte value="xd"/>
Choose FILE (Alt-F) then Save as</source>
        <translation>Kein Name für die VPA-Gestendatei eingegeben.<byte value="xd"/>
Wählen Sie DATEI (Alt-D), dann Speichern unter</translation>
    </message>
    <message>
        <source>the Button GIF must be 20 x 20 pixels.</source>
        <translation>das Button-GIF muss 20 x 20 Pixel groß sein.</translation>
    </message>
    <message>
        <source>%1 has been created.</source>
        <translation>%1 wurde erstellt.</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Ungültiger Prozeduraufruf oder ungültiges Argument</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Fehler beim Zugriff auf Pfad/Datei</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>Cancel was selected.</source>
        <translation>Abbrechen wurde gewählt.</translation>
    </message>
    <message>
        <source>Invalid picture</source>
        <translation>Ungültiges Bild</translation>
    </message>
    <message>
        <source>Application-defined or object-defined error</source>
        <translation>Anwendungs- oder objektdefinierter Fehler</translation>
    </message>
    <message>
        <source>Error number: %1<byte value="xd"/>
Error description: %2</source>
        <translation>Fehlernummer: %1<byte value="xd"/>
Fehlerbeschreibung: %2</translation>
    </message>
    <message>
        <source>File not found or does not exist.</source>
        <translation>Datei nicht gefunden oder nicht vorhanden.</translation>
    </message>
    <message>
        <source>Not a gesture file.</source>
        <translation>Keine Gestendatei.</translation>
    </message>
    <message>
        <source>if you get this message please report it.</source>
        <translation>wenn Sie diese Meldung sehen, melden Sie sie bitte.</translation>
    </message>
    <message>
        <source>The VPA file contains an invalid or empty GIF. <byte value="xd"/>
If this file is in your default VP gesture directory, <byte value="xd"/>
it may cause VP not to run.</source>
        <translation>Die VPA-Datei enthält ein ungültiges oder leeres GIF. <byte value="xd"/>
Wenn diese Datei in Ihrem VP-Gestenordner liegt, <byte value="xd"/>
startet VP deshalb eventuell nicht.</translation>
    </message>
    <message>
        <source>No filename choosen.</source>
        <translation>Kein Dateiname gewählt.</translation>
    </message>
    <message>
        <source>You must enter a tag line first.</source>
        <translation>Sie müssen zuerst eine Textzeile eingeben.</translation>
    </message>
    <message>
        <source>the Animation Frame Width must be between %1 and %2 pixels.</source>
        <translation>die Bildbreite der Animation muss zwischen %1 und %2 Pixeln liegen.</translation>
    </message>
    <message>
        <source>Nothing to save.</source>
        <translation>Nichts zu speichern.</translation>
    </message>
    <message>
        <source>%1 is not a valid file.</source>
        <translation>%1 ist keine gültige Datei.</translation>
    </message>
    <message>
        <source>Animation File</source>
        <translation>Animationsdatei</translation>
    </message>
    <message>
        <source>Start (seconds):</source>
        <translation>Start (Sekunden):</translation>
    </message>
    <message>
        <source>Length (seconds):</source>
        <translation>Länge (Sekunden):</translation>
    </message>
    <message>
        <source>This clip can&apos;t be made into a film strip: %1</source>
        <translation>Aus diesem Clip kann kein Filmstreifen werden: %1</translation>
    </message>
    <message>
        <source>This %1 clip lasts %2</source>
        <translation>Dieser %1-Clip dauert %2</translation>
    </message>
    <message>
        <source>This %1 clip</source>
        <translation>Dieser %1-Clip</translation>
    </message>
    <message>
        <source>. A gesture shows a frame each 200 ms: its frames are taken at that pace and laid side by side in a film strip.<byte value="xd"/>
<byte value="xd"/>
Make a film strip of the part below (the first %1 s at most unless you change it)?<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>. Eine Geste zeigt alle 200 ms ein Bild: Seine Bilder werden in diesem Takt genommen und nebeneinander in einen Filmstreifen gelegt.<byte value="xd"/>
<byte value="xd"/>
Einen Filmstreifen aus dem Teil unten machen (höchstens die ersten %1 s, wenn Sie es nicht ändern)?<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>It is saved beside the clip as %1</source>
        <translation>Er wird neben dem Clip als %1 gespeichert</translation>
    </message>
    <message>
        <source>It is saved in the program folder (the clip&apos;s folder can&apos;t be written to) as %1</source>
        <translation>Er wird im Programmordner (in den Ordner des Clips kann nicht geschrieben werden) als %1 gespeichert</translation>
    </message>
    <message>
        <source>, and the clip&apos;s sound for the same part as %1, which becomes the gesture&apos;s sound</source>
        <translation>, und der Sound des Clips für denselben Teil als %1, der zum Sound der Geste wird</translation>
    </message>
    <message>
        <source>, replacing the files of those names there</source>
        <translation>, wobei die dortigen Dateien dieser Namen ersetzt werden</translation>
    </message>
    <message>
        <source>No film strip was made: the start and the length are times in seconds (2.5) or minutes and seconds (1:02.5), the length more than 0.</source>
        <translation>Es wurde kein Filmstreifen gemacht: Start und Länge sind Zeiten in Sekunden (2.5) oder Minuten und Sekunden (1:02.5), die Länge mehr als 0.</translation>
    </message>
    <message>
        <source>The frames of %1 x %2 pixels were scaled to %3 x %4: a gesture&apos;s frames may be at most %5 pixels wide.</source>
        <translation>Die Bilder mit %1 x %2 Pixeln wurden auf %3 x %4 verkleinert: Die Bilder einer Geste dürfen höchstens %5 Pixel breit sein.</translation>
    </message>
    <message>
        <source>No film strip was made: %1</source>
        <translation>Es wurde kein Filmstreifen gemacht: %1</translation>
    </message>
    <message>
        <source>To fit a gesture, the film strip was made smaller:</source>
        <translation>Damit er in eine Geste passt, wurde der Filmstreifen verkleinert:</translation>
    </message>
    <message>
        <source>The clip&apos;s sound was not taken: %1</source>
        <translation>Der Sound des Clips wurde nicht übernommen: %1</translation>
    </message>
    <message>
        <source>It is saved in the program folder as %1 (the GIF&apos;s folder can&apos;t be written to).</source>
        <translation>Er wird im Programmordner als %1 gespeichert (in den Ordner des GIFs kann nicht geschrieben werden).</translation>
    </message>
    <message>
        <source>It is saved in the program folder as %1 (the GIF&apos;s folder can&apos;t be written to), replacing the file of that name there.</source>
        <translation>Er wird im Programmordner als %1 gespeichert (in den Ordner des GIFs kann nicht geschrieben werden) und ersetzt die dortige Datei dieses Namens.</translation>
    </message>
    <message>
        <source>It is saved beside the GIF as %1.</source>
        <translation>Er wird neben dem GIF als %1 gespeichert.</translation>
    </message>
    <message>
        <source>It is saved beside the GIF as %1, replacing the file of that name there.</source>
        <translation>Er wird neben dem GIF als %1 gespeichert und ersetzt die dortige Datei dieses Namens.</translation>
    </message>
    <message>
        <source>This GIF is an animation of %1 frames. A gesture needs them side by side in a film strip.<byte value="xd"/>
<byte value="xd"/>
Make a film strip of its %1 frames?<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>Dieses GIF ist eine Animation aus %1 Bildern. Eine Geste braucht sie nebeneinander in einem Filmstreifen.<byte value="xd"/>
<byte value="xd"/>
Einen Filmstreifen aus seinen %1 Bildern machen?<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The frames of %1 x %2 pixels were scaled to a height of %3 pixels: a gesture&apos;s frames may be at most %4 pixels wide.</source>
        <translation>Die Bilder mit %1 x %2 Pixeln wurden auf eine Höhe von %3 Pixeln verkleinert: Die Bilder einer Geste dürfen höchstens %4 Pixel breit sein.</translation>
    </message>
    <message>
        <source>the GIF can&apos;t be read.</source>
        <translation>das GIF kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No film strip was made: %1 Choose a GIF of smaller frames.</source>
        <translation>Es wurde kein Filmstreifen gemacht: %1 Wählen Sie ein GIF mit kleineren Bildern.</translation>
    </message>
    <message>
        <source>Maximum characters allowed is 140.</source>
        <translation>Höchstens 140 Zeichen sind erlaubt.</translation>
    </message>
    <message>
        <source>Your WAV may not work if it is over 63000 bytes.</source>
        <translation>Ihre WAV-Datei funktioniert über 63000 Bytes eventuell nicht.</translation>
    </message>
    <message>
        <source>Your animation may not work if it is over 63000 bytes.</source>
        <translation>Ihre Animation funktioniert über 63000 Bytes eventuell nicht.</translation>
    </message>
    <message>
        <source>Exiting, are you sure ?</source>
        <translation>Beenden, sind Sie sicher ?</translation>
    </message>
    <message>
        <source>Bu-Bye</source>
        <translation>Tschüss</translation>
    </message>
    <message>
        <source>Minimum value is 1, Maximum value is 255.</source>
        <translation>Kleinster Wert ist 1, größter Wert ist 255.</translation>
    </message>
    <message>
        <source>Animation Frame Width</source>
        <translation>Bildbreite der Animation</translation>
    </message>
    <message>
        <source>Enter filename(s).</source>
        <translation>Dateinamen eingeben.</translation>
    </message>
    <message>
        <source>Fill in the Animation Width first.</source>
        <translation>Zuerst die Bildbreite der Animation eingeben.</translation>
    </message>
</context>
</TS>
