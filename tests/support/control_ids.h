// SPDX-License-Identifier: GPL-3.0-or-later
// The historic ids (objectName()) of the windows' controls, by role: the
// tests reach every control through these names.
#pragma once

namespace mimecraft::ids {

// The main window
inline constexpr const char *Client = "client";          // the client area below the menu bar
inline constexpr const char *FilesGroup = "Frame1";      // "Choose Files"
inline constexpr const char *AnimationPath = "Text1";    // the animation file's name
inline constexpr const char *AnimationFile = "Command1"; // "Animation File"
inline constexpr const char *SoundPath = "Text2";        // the sound file's name
inline constexpr const char *SoundFile = "Command2";     // "Wav File"
inline constexpr const char *ButtonPath = "Text3";       // the button file's name
inline constexpr const char *ButtonFile = "Command4";    // "Button File"
inline constexpr const char *TagLine = "Text4";          // the tag line
inline constexpr const char *TagLineLabel = "Label6";    // "Tag Line"
inline constexpr const char *TagLineNotice =
    "tagLineNotice";                                   // the notice of refused tag line characters
inline constexpr const char *SizeHeading = "Label1";   // "Size in Bytes:"
inline constexpr const char *AnimationSize = "Label2"; // the animation's size
inline constexpr const char *SoundSize = "Label3";     // the sound's size
inline constexpr const char *ButtonSize = "Label4";    // the button's size
inline constexpr const char *SizeTotal = "Label5";     // the size total
inline constexpr const char *PicturesGroup = "Frame2"; // "Pictures"
inline constexpr const char *Transparent = "chkTrans"; // "Transparent Color"
inline constexpr const char *RedLabel = "Label7";      // "Red:"
inline constexpr const char *Red = "txtRed";
inline constexpr const char *GreenLabel = "Label9"; // "Green:"
inline constexpr const char *Green = "txtGreen";
inline constexpr const char *BlueLabel = "Label10"; // "Blue:"
inline constexpr const char *Blue = "txtBlue";
inline constexpr const char *Loop = "chkLoop";       // "Animation Loop"
inline constexpr const char *LoopToLabel = "Label8"; // "Loop back to Frame #"
inline constexpr const char *LoopTo = "txtLoopTo";
inline constexpr const char *LoopToNote = "Label11";         // "<--- First frame is 0"
inline constexpr const char *Reverse = "chkReverse";         // "Animation reverse at end "
inline constexpr const char *FrameWidthLabel = "Label12";    // "Animation Frame Width:"
inline constexpr const char *FrameWidth = "txtAnWidth";      // the frame width
inline constexpr const char *ButtonFaceLabel = "Label15";    // "Button"
inline constexpr const char *ButtonFace = "Command6";        // the button face
inline constexpr const char *SoundGroup = "Frame3";          // "Sound"
inline constexpr const char *SoundFrameLabel = "Label13";    // "Start Sound on Frame #"
inline constexpr const char *SoundFrame = "txtSoundFrame";   // the sound's start frame
inline constexpr const char *SoundFrameNote = "Label14";     // "<--- First frame is 0"
inline constexpr const char *OneTimeOnly = "chkOneTimeOnly"; // "Start Sound one time Only"
inline constexpr const char *Test = "Command5";              // "Test !" / "Done"
inline constexpr const char *Make = "Command3";              // "Make Gesture"
inline constexpr const char *FrameView = "Picture2";         // the preview's frame
inline constexpr const char *StripView = "Picture1";         // the preview's strip
inline constexpr const char *FrameSlider = "HScroll1";       // the preview's frame slider
inline constexpr const char *ForwardTimer = "Timer1";        // the preview's forward steps
inline constexpr const char *ReverseTimer = "Timer2";        // the preview's reverse steps
inline constexpr const char *FileMenu = "mnuFile";
inline constexpr const char *SaveAsItem = "mnuSaveAs";
inline constexpr const char *SaveItem = "mnuSave";
inline constexpr const char *OpenItem = "mnuOpen";
inline constexpr const char *SaveAnimationItem = "mnuSaveAnimation";
inline constexpr const char *SaveSoundItem = "mnuSaveWAV";
inline constexpr const char *SaveButtonItem = "mnuSaveButton";
inline constexpr const char *ExitItem = "mnuExit";
inline constexpr const char *HelpMenu = "mnuHelp";
inline constexpr const char *FindItem = "mnuFind";
inline constexpr const char *HelpItem = "mnutheHelp";
inline constexpr const char *AboutItem = "mnuAbout";
inline constexpr const char *HelpKey = "mnutheHelpKey"; // F1
inline constexpr const char *OpenKey = "mnuOpenKey";
inline constexpr const char *SaveKey = "mnuSaveKey";
inline constexpr const char *SaveAsKey = "mnuSaveAsKey";
inline constexpr const char *ExitKey = "mnuExitKey";

// The About box
namespace about {
inline constexpr const char *Form = "Form3";             // the About box
inline constexpr const char *Close = "Image1";           // the cross that closes it
inline constexpr const char *CloseTimer = "Timer1";      // its closing timer
inline constexpr const char *CloseKey = "aboutCloseKey"; // Escape
} // namespace about

// The splash window
namespace splash {
inline constexpr const char *Form = "Form2"; // the splash window
inline constexpr const char *Portrait = "Image1";
inline constexpr const char *EndTimer = "Timer1";
} // namespace splash

} // namespace mimecraft::ids
