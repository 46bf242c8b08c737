#pragma once
// The tunes the program plays on the speaker, each named for when it is played.
#include <string_view>

namespace tvx::cue {

// A key or an operation is refused: an invalid choice, an impossible operation, a value rejected.
inline constexpr std::string_view Refused = "L15O0F";
// A main-menu key that is no command. The blank is the menu's own: it sounds the same as Refused
// but is written apart, so a sound log tells a stray key from a refused command.
inline constexpr std::string_view NotACommand = "L15O0 F";
inline constexpr std::string_view IntroKeyRefused = "L015 O0 F";  // a key other than 1, 2, 3
inline constexpr std::string_view ErrorMessage = "L02 O0 F";  // a long low note
inline constexpr std::string_view EntryRefused = "L05O0F";  // manual entry: a value refused, the entry left
inline constexpr std::string_view DialogOpens = "O4L30CA";  // a dialog or sub-menu
inline constexpr std::string_view ChoiceDialogOpens = "O4L30AC";  // precision, archive, entry prompts
inline constexpr std::string_view ArchiveDialog = "O4L30DC";
inline constexpr std::string_view BoxDialogOpens = "O4L40CF";  // box type and box archive
inline constexpr std::string_view ShellStarts = "O4L44DD";
inline constexpr std::string_view NotepadEnterOrBackspace = "O4L64G";
inline constexpr std::string_view NotepadCharacter = "O6L64D";
inline constexpr std::string_view NotepadCleared = "O6L35A";
inline constexpr std::string_view NotepadWraps = "O4L35BA";  // from the last line to the first
inline constexpr std::string_view EntryComplete = "O4G12EE";

// The cues that say no: a window without sound, or one asked for a visual bell, shows them too.
inline constexpr bool IsRefusal(std::string_view played) {
    return played == Refused || played == NotACommand || played == IntroKeyRefused || played == EntryRefused;
}

}  // namespace tvx::cue
