#pragma once
// The catalogue of the support library's own debug switches (1..100, set by
// ZWKDBSET and the host's library-switch array): one name for each number the
// library reads. They are a set of their own, distinct from the pipe
// component's switches (PipeSwitch, 1..1000, of the pipe model's switches.h):
// the same number means different things in the two sets.

namespace zwk {

enum class ZwkSwitch : int {
  kFatalToMessageUnitOnly = 10,   // BOMBOUT3: no host fatal message, no traceback
  kInquireBeforeClose = 14,       // MACCLOSE: a unit that is not open is not closed
  kScratchAsNamedFile = 15,       // MACOPEN1: every scratch open a named temporary file
  kNoAttributeChanges = 18,       // QSFA: attribute changes skipped
  kFatalTraceback = 19,           // BOMBOUT3: a traceback before the host message
  kRetryProgressLines = 22,       // MACOPEN1, QFILEDEL: retry and deletion progress lines
  kOpenCloseLines = 23,           // MACOPEN, MACCLOSE: one line per open and close
  kOpenedNameLine = 24,           // MACOPEN1: the name actually opened on standard output
  kCompactScaledDigits = 26,      // compact numbers: x >= 1e7 as seven digits and a power of ten
  kTraceWithSwitches = 33,        // ZWKDBSET: also sets the call-trace flag
  kFileNamesUpperCase = 35,       // file names converted to upper case
  kFileNamesLowerCase = 36,       // file names converted to lower case (35 off)
  kCompactSelfCheck = 41,         // compact numbers: compare the text with its input
  kDeleteByOpenClose = 42,        // MACOPEN1: delete before create by open and close, if it exists
  kOpenNameMessage = 43,          // MACOPEN: the file name through USERMSG1 before each open
  kAttributesAlwaysWritten = 44,  // QSFA: attributes written even when unchanged
  kOpenCheckEverywhere = 46,      // MACOPEN2: the open-by-name check on every platform
  kExistenceAlwaysReports = 51,   // QFEXISTS: cross-check reports (with 58); set by MACNEWFN
  kNoAttributeChangesAlso = 52,   // QSFA: attribute changes skipped (as 18)
  kDeleteOnReservedUnit = 56,     // QFILEDEL: delete by open and close on a reserved unit
  kExistenceCrossCheck = 58,      // QFEXISTS: also search the directory, report disagreements
  kExistenceAnswersFalse = 59,    // QFEXISTS: answers false
  kInterpolationCentred = 64,     // table interpolation: points centred on the argument
  kCompactThreeDigits = 65,       // compact numbers: SIG10 with three significant digits
  kShortResultReport = 67,        // text joins: report a result field too small for the text
  kUnitFoundOpenMessage = 68,     // unit reservation: message when a free unit is found open
  kDefaultInputUnit0 = 71,        // default input unit 0 instead of 5
  kDefaultOutputUnit0 = 72,       // default output unit 0 instead of 6
  kDefaultOutputUnitB0 = 73,      // second default output unit 0 instead of 6
};

// True when the library switch is set (the library's one reader of its
// switches; defined with the switch state in messages.cpp).
bool zwk_switch(ZwkSwitch s) noexcept;
// Sets or clears the library switch without tracing.
void zwk_set_switch(ZwkSwitch s, bool on) noexcept;

}  // namespace zwk
