#pragma once
// The numbers of the messages the pipe engine reports through the error
// library (ERRNUM, TORV_ERR_NB, the job and case aborts): one name for each.
// The texts live in the host's message catalogue; the items a report sets
// before the number are named in the comment. Two numbers stand for two
// reports each (1116 and 1119): the catalogue's one text for them names both
// situations, and each situation has its own name here with the same value.
// The support library reports no numbered message of its own.
#include <cstdint>

#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng::msg {

// ---- Flow correlations ------------------------------------------------------
inline constexpr int32_t kAzizGradientRegime = 1102;  // regime not handled by the AGF gradient
inline constexpr int32_t kAzizHoldupRegime = 1103;    // regime not handled by the AGF holdup
inline constexpr int32_t kBeggsBrillRegime = 1104;    // regime not handled by the B and B holdup
inline constexpr int32_t kDunsRosGradientRegime = 1115;  // not handled by the D and R gradient
// Regime not handled by the Duns and Ros holdup (the catalogue's 1116 also
// covers kNonDarcyUnset).
inline constexpr int32_t kDunsRosHoldupRegime = 1116;
// Correlation combination not allowed (the catalogue's 1119 also covers
// kLengthBeyondDrainage).
inline constexpr int32_t kCorrelationCombination = 1119;
// Regime not recognised by the correlation; items: regime, method, quantity.
inline constexpr int32_t kRegimeNotRecognised = 1141;
inline constexpr int32_t kOrkiszewskiHoldupRegime = 1142;  // regime not handled by its holdup
inline constexpr int32_t kInputOutOfRange = 1181;          // items: routine, quantity
inline constexpr int32_t kResultNotANumber = 1182;         // items: routine, quantity
// Tulsa: velocity numbers limited; items: rate, number, limit.
inline constexpr int32_t kLiquidNumberCapped = 1921;
inline constexpr int32_t kGasNumberCapped = 1922;

// ---- Plug-in correlation (link numbers of the user-supplied routine) --------
// A plug-in status s of -4..3 is reported as message kPluginStatusBase + s
// (1896..1903); any other status as kPluginOtherStatus. Items: status, message.
inline constexpr int32_t kPluginStatusBase = 1900;
inline constexpr int32_t kPluginLowestStatusMessage = 1896;
inline constexpr int32_t kPluginHighestStatusMessage = 1903;
inline constexpr int32_t kPluginNonCritical = 1905;  // items: correlation, message lines, status
inline constexpr int32_t kPluginOtherStatus = 1909;
inline constexpr int32_t kPluginWarning = 1910;  // item: its message

// ---- Pipe geometry and the sector ------------------------------------------
inline constexpr int32_t kFlowDiameterTooSmall = 1110;  // job abort: d_flow below 0.001 in
// Job abort: tubing outer diameter not below the casing inner diameter;
// items: the two diameters.
inline constexpr int32_t kTubingNotInsideCasing = 1111;
// Job abort: flow area not above 0; items: flow diameter, deposit thickness.
inline constexpr int32_t kFlowAreaNotPositive = 1112;
inline constexpr int32_t kBadFlowType = 1144;              // job abort: flow type not 1, 2 or 3
inline constexpr int32_t kBadGeometryMode = 1145;          // job abort: geometry mode not 1 or 2
inline constexpr int32_t kBadMarchDirection = 1146;        // job abort: direction not +1 or -1
inline constexpr int32_t kSectionGeometryUnusable = 1159;  // follows the geometry aborts
inline constexpr int32_t kImpossibleSurveyStep = PIPE_ERR_SURVEY;           // 1167
inline constexpr int32_t kAmbientMissingAtFirstNode = PIPE_ERR_TAMB_FIRST;  // 1694
inline constexpr int32_t kSectionDiameterTooSmall = 1936;  // follows kFlowDiameterTooSmall
// C records (items as the C interface names them).
inline constexpr int32_t kRecordCheck = PIPE_ERR_RECORD_CHECK;  // 10101
inline constexpr int32_t kBadCount = PIPE_ERR_BAD_COUNT;        // 10102
inline constexpr int32_t kSurveyNodes = PIPE_ERR_SURVEY_NODES;  // 10103
inline constexpr int32_t kBadRecord = PIPE_ERR_BAD_RECORD;      // 10104

// ---- Horizontal wells and completions --------------------------------------
inline constexpr int32_t kUnknownInflowModel = 1109;  // item: the model keyword
inline constexpr int32_t kNegativeLayerPressure = 1114;
// Non-Darcy coefficient not set (the catalogue's 1116, shared with
// kDunsRosHoldupRegime).
inline constexpr int32_t kNonDarcyUnset = 1116;
inline constexpr int32_t kWellboreRadiusTooLarge = 1117;  // items: radius, limit
inline constexpr int32_t kNoHorizontalPermeability = 1118;
// Well length above the drainage width; items: length, width (the
// catalogue's 1119, shared with kCorrelationCombination).
inline constexpr int32_t kLengthBeyondDrainage = 1119;
inline constexpr int32_t kWellOutsideLayer = 1120;  // items: elevation, thickness
// Geometry or properties an inflow model cannot use (a non-positive length,
// radius, thickness or permeability, a denominator of no sign).
inline constexpr int32_t kBadInflowInput = 1121;
inline constexpr int32_t kEccentricityLimited = 1137;
inline constexpr int32_t kNoGasRate = 1602;
inline constexpr int32_t kNoLiquidRate = 1603;
inline constexpr int32_t kCompletionNotConverged = 12002;

// ---- Wax and slugs ----------------------------------------------------------
inline constexpr int32_t kWaxPluginWarning = 1133;       // items: the plug-in's code and text
inline constexpr int32_t kWaxPluginError = 1135;         // items: the plug-in's code and text
inline constexpr int32_t kTooManyComponents = 1959;      // KAZ data file above 100 components
inline constexpr int32_t kDataFileVersion = 1960;        // KAZ data file neither 1.1 nor 1.2
inline constexpr int32_t kSlugPluginUnavailable = 5062;  // the slug plug-in could not be loaded
// A diagnostic of the slug-tracking routine, reported as its module's;
// items: code, severity, text.
inline constexpr int32_t kSlugTrackingDiagnostic = 10;

// ---- The march --------------------------------------------------------------
// Slip density too small; items: slip density, pressure, reference pressure
// and temperature, densities and holdup.
inline constexpr int32_t kSlipDensityTooSmall = 1834;
// Enthalpy and temperature changes of opposite sign; items: pressure,
// temperatures, enthalpies and their changes.
inline constexpr int32_t kEnthalpyTemperatureSign = 1872;
inline constexpr int32_t kStoppedByPhysicalLimit = 3005;  // the termination line follows
inline constexpr int32_t kSegmentLimit = 5054;    // segment accepted with limited outlet values
inline constexpr int32_t kCaseAbortSupp7 = 9047;  // case aborted: supp(7) set
// Fluid velocity check failed; items: liquid rate, gas rate, mixture velocity.
inline constexpr int32_t kVelocityCheckFailed = 12001;

// ---- Any subsystem -------------------------------------------------------------
// Required data missing or unusable; item: what is missing (a text). The one
// message of every job abort that names its reason as a text: a missing
// profile, a zero gas viscosity, an unusable wax model, a missing plug-in.
inline constexpr int32_t kRequiredDataMissing = 1971;

}  // namespace pipe_eng::msg
