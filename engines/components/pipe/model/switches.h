#pragma once
// The catalogue of the pipe engine's numbered settings: the pipe switches
// (1..1000, set by the host through the set-up) and the engine parameters
// supp(1..200) of the settings block. Each number the engine reads has one
// name here; code reads a switch or a parameter only by its name, through
// pipe_switch() and supp() of settings_env.h. The support library's own
// debug switches (zwk_switch, 1..100) are another set with numbers of their
// own: see engines/zwklib/common/debug_switches.h. A switch number that acts
// in two places keeps its one name, and its comment names both effects.
// Built-in values of supp are given in parentheses.

namespace pipe_eng {

enum class PipeSwitch : int {
  // section geometry sums (lengths, distance, elevation) on NPRIM while the log is on
  kSectionGeometryDebug = 15,
  kSlugDebugLine = 16,  // slug statistics: one debug line per segment on NMAIN
  // termination text "less than atmospheric"; map method "1" takes the code set's map code
  kAtmosphericPressureTextAndMapCode = 22,
  // notes of the vertical methods (iterations stopping early, friction inputs) on nterm
  kVerticalMethodDebug = 30,
  // " DONODE: doing section/segment no." lines and the section march's debug lines
  kMarchProgressLines = 31,
  kBeggsBrillNoDownhillElevation = 35,  // Beggs and Brill: elevation gradient 0 in downhill flow
  // plug-in correlation: its regime name appended to the regime text
  kPluginRegimeNameAppended = 36,
  // in-house model: method 1 (not 3) for the film friction when supp(77) is 0
  kInhouseFilmMoodyMethod1 = 39,
  // the flow step's regime, holdup and friction method names into the segment results
  kMethodNamesInResults = 40,
  kAccelerationIterationDebug = 42,  // acceleration iteration lines; the "ZWK-8" headings
  // contraction and expansion loss: outlet velocity from the new density
  kJointLossOutletVelocityUpdate = 45,
  // head enthalpy term of a simple black oil: oil and water parts by water cut
  kLiquidEnthalpyTermByPhase = 46,
  kEnergyBalanceBisectionDebug = 47,  // energy balance: the " binary chop:" lines
  kHeatTransferModelYear2 = 49,       // new heat-transfer records take model option 2
  // in-house and Aziz methods: their slug groups and failed search stages on unit 6
  kSlugGroupsDebug = 51,
  // Taitel-Dukler: mark a nearly dry gas (X < 0.001) in the regime text
  kTaitelDuklerDryGasMark = 52,
  kOldMoodyMethod = 56,  // friction factor by the old Moody rule
  // ambient film of a partly buried pipe scaled by depth and film factor
  kBuriedAmbientFilmScaled = 58,
  kEnergyBalanceMaximumCap = 66,  // energy balance: heat loss capped at the maximum loss always
  kLeavingSectionLine = 71,       // "leaving donode." on nterm after each section
  // Duns and Ros: f1 as the Moody factor; mist friction density not limited
  kDunsRosMoodyFriction = 73,
  kMistFrictionOnGasDensity = 75,  // mist flow friction on the gas density alone
  kNoJointLoss = 76,               // no contraction or expansion loss at a change of flow area
  kNoLiquidHeadEnthalpy = 77,      // head enthalpy term of the liquid 0
  kFrictionHeadEnthalpy = 78,      // head enthalpy term from the friction drop
  // Orkiszewski slug friction without the liquid distribution coefficient
  kOrkiszewskiFrictionWithoutGamma = 82,
  // Mukherjee and Brill: kinetic term with lambda in place of vsg
  kMukherjeeBrillKineticOnLambda = 85,
  kNoSonicVelocityCheck = 87,  // segment loop: no sonic-velocity check
  // Mukherjee and Brill: the older pattern map (stratified test at every downward angle)
  kMukherjeeBrillOldPatternMap = 92,
  // energy balance: flash at the inlet-outlet averages each iteration
  kEnergyBalanceMidpointFlash = 93,
  // gas acceleration: 460 (not 459.67) to absolute temperature; its air form
  kRankineOffset460 = 94,
  kNoEndSegments = 95,  // no end segments in sections that ask for them
  // Duns and Ros, Orkiszewski transition: elevation on the no-slip density
  kTransitionNoSlipElevation = 96,
  kAccelerationOfStepBefore = 97,  // pressure step: keep the acceleration drop of the step before
  kBeggsBrillNoLambdaFloor = 98,   // Beggs and Brill: holdup not floored at the no-slip holdup
  kBeggsBrillNoInclinationFactor = 100,  // Beggs and Brill: no 0.924 / 0.685 holdup factors
  // Hagedorn and Brown: groups and friction in consistent units, as first published
  kHagedornBrownConsistentUnits = 102,
  kErosionRateStartsAtZero = 111,  // erosion rate 0 (not unset) before the methods
  kInhouseMilderFilmLaw = 112,     // in-house model: the milder film law (c = 0.14, e = 1)
  kHorizontalWellDebug = 113,      // horizontal-well segment: debug table
  kHorizontalWellTriesMark = 115,  // horizontal-well segment: number of tries as a console mark
  kGasAccelerationNoZ = 119,       // gas acceleration: density without a Z factor
  // segment iteration: the floor rule min(7.35, pin / 2) for low outlet pressures
  kPressureFloorRule = 120,
  kSegmentIterationHistory = 122,  // segment iteration: the history dump on NMAIN
  kSegmentSecantUpdate = 124,      // segment iteration: secant update of the outlet estimate
  // Taitel-Dukler: always the decimal search for the liquid level
  kTaitelDuklerDecimalSearch = 125,
  kSubstepFailureNotConverged = 126,   // sub-step control: a status -1 counts as not converged
  kExplicitNoFirstPassTest = 127,      // explicit march: no convergence test on the first pass
  kExplicitGradientMarch = 129,        // sections marched by explicit gradients
  kTaitelDuklerLevelDebug = 135,       // Taitel-Dukler: the level search line on NMAIN
  kInhouseLevelDebug = 136,            // in-house model: the level search line on NMAIN
  kNoSegmentTolerance = 145,           // segment loop: no segment-length tolerance test
  kNoDensePhaseTest = 148,             // flow step: no dense-phase test
  kSubstepResultsLines = 152,          // sub-step control: the results lines of each sub-step
  kNoPluginDumps = 154,                // external correlation adapters: no failure dumps
  kSlugTrackingInputFile = 156,        // slug tracking: inputs written to "zwkslart.inp"
  kMoodyIterationFromBlasius = 160,    // friction: Colebrook iteration from the Blasius start
  kSurveyHypotenuseDebug = 162,        // survey conversion: the hypotenuse error on NMAIN
  kTemperatureProfileTable = 163,      // temperature profile: table of nodes on the unit
  kNoAmbientProfilePerNode = 172,      // no ambient temperature per node
  kSlugTrackingBuiltInSwitches = 173,  // slug tracking: its built-in switch set
  kOldMoodyNoLaminarRaise = 175,       // old Moody rule: Re at or below 4000 not raised
  kSlugTrackingMarkUnfilled = 176,     // slug tracking: unfilled positions marked -1
  kSlugTrackingOwnGradients = 178,     // slug tracking: gradients from its own positions
  kStarProgressMark = 183,  // progress: "*" at the segment limit in place of the "e" and "p" marks
  kSlugTrackingEntryLines = 189,     // slug tracking: entry and exit lines
  kSignedHorizontalSum = 193,        // horizontal distance summed signed
  kSinglePhaseRaisedReynolds = 198,  // single phase: the Moody rule's raised Reynolds number kept
  kSlugTrackingCheckLine = 208,      // slug tracking: the elevation check line on NPRIM
  kOrkiszewskiGammaListing = 213,    // Orkiszewski: coefficient inputs and values listed
  kOrkiszewskiSmallerGamma = 214,    // Orkiszewski: the smaller of the two coefficients
  kBeggsBrillFrictionLine = 215,     // Beggs and Brill: the friction factor line on NPRIM
  kNoSupersonicCheck = 216,          // no supersonic-velocity termination
  // with kOutletTemperatureFromInlet: the inlet temperature where the ambient varies
  kInletTemperatureEstimate = 220,
  // segment iteration: an unconverged segment accepted without checks
  kUnconvergedSegmentAccepted = 221,
  kHagedornBrownVerticalElevation = 222,  // Hagedorn and Brown: elevation as if vertical
  // segment iteration: the outlet estimate is the last outlet (set and cleared by the march)
  kOutletEstimateIsOutlet = 230,
  // slug statistics: transition distance recomputed in every segment
  kSlugTransitionEverySegment = 240,
  // survey conversion: horizontal step from the measured depth always
  kSurveyAlwaysHorizontalStep = 247,
  kBeggsBrillHoldupLine = 254,         // Beggs and Brill: the holdup line on NPRIM
  kForceMultiphase = 255,              // flow step: always multiphase
  kNoForcedMultiphase = 256,           // flow step: never forced multiphase
  kSlugTrackingNoVelocityClamp = 269,  // slug tracking: velocities not clamped
  kProgressMarksAnyControl = 275,    // progress mark "e" also when the segment control is not "OFF"
  kPluginReportsHere = 282,          // external correlation adapters do not report; the caller does
  kSubstepHalfMode = 289,            // sub-step control: the half mode whatever the control key
  kSandRateKeptWithoutLiquid = 295,  // erosion: sand rate by liquid kept when there is no liquid
  kAmbientMinimumTemperatureDifference = 301,  // ambient film: temperature difference at least 1 F
  kOverallCoefficientDump = 302,               // overall coefficient: dump to "ucalc.txt"
  // with kNoTerminationChecks: pressure check after the segment solve
  kPressureCheckAfterSegment = 303,
  kCorrosionDiameterInMillimetres = 307,  // corrosion: diameter in mm (x 25.4) instead of m
  // segment iteration: energy balance once more after convergence
  kEnergyBalanceAfterConvergence = 312,
  // overall coefficient: temperature tolerance 0.001 in place of supp(69)
  kOverallTemperatureToleranceFixed = 324,
  kTaitelDuklerNoStillTest = 336,  // Taitel-Dukler: no "smooth" shortcut for still fluids
  // energy balance: no flash at the average state for the coefficient
  kNoAverageFlashForCoefficient = 346,
  kInhouseNoRoughnessFloor = 347,  // in-house model: roughness without its 1e-8 floor
  kPluginStatus55 = 355,           // plug-in correlation: every call reported with status 55
  // no pressure and velocity checks after each segment; minimum pressure 14.7 psia
  kNoTerminationChecks = 365,
  kKazTestQuiet = 366,                // KAZ test answers: no console notices
  kSlugTrackingNoPhaseTest = 367,     // slug tracking: no single-phase test
  kMapsOfSinglePhase = 377,           // flow-regime maps of single-phase fluids too
  kEnergySignCheck = 379,             // energy balance: the enthalpy and temperature sign check
  kLaminarNusseltFloor = 381,         // inside film: laminar Nusselt number exactly 4.0
  kTurbulentNoEntrance = 382,         // inside film: turbulent forms without the entrance factor
  kLaminarAtSegmentEnd = 383,         // inside film: laminar value at the segment end only
  kSlugTrackingTuningFromSupp = 385,  // slug tracking: tuning values from supp(131..140)
  kEnergyBalanceAverageFlash = 387,   // energy balance: flash at the average state each iteration
  kKeepOutletTemperatureEstimate = 388,  // section march: keep the outlet temperature estimate
  // section march: outlet temperature estimate from the inlet temperature
  kOutletTemperatureFromInlet = 389,
  kWaxRecedingMirrored = 392,         // wax: a receding deposit mirrored into growth
  kShellStepCutNote = 393,            // Shell wax model: note when its step is cut
  kGivenUForEveryKind = 400,          // given U and film ratio for every pipe kind
  kNoMaps = 453,                      // no flow-regime maps
  kHydraulicDiameterBlend = 474,      // annulus with inner tubing: blended hydraulic diameter
  kHydraulicDiameterOfAnnulus = 475,  // annulus with inner tubing: the annulus' hydraulic diameter
  kXiaoNoMinimumVelocity = 485,       // Tulsa XIAO: no minimum mixture velocity
  kFourPrintedCoats = 531,            // coats: exactly 4 printed; no coat table
  kTulsaHoldupNotClamped = 538,       // Tulsa: holdup not clamped to [0, 1]
  kSubstepNoPressureRaise = 541,  // sub-step control: a half-step pressure at or below 0 not raised
  kOutsideResistanceWeighted = 553,  // partly buried pipe: outside resistance weighted
  kUFromWeightedResistances = 554,   // partly buried pipe: U from the weighted resistances
  kUFromWeightedCoefficients = 555,  // partly buried pipe: U from the weighted coefficients
  kBuriedLengthsAreDiameter = 556,   // partly buried pipe: both lengths the coated diameter
  // partly buried pipe: film temperature difference from the soil surface
  kFilmDifferenceFromSoilSurface = 557,
  kOutsideCoefficientUnweighted = 559,  // partly buried pipe: outside coefficient unweighted
  kHorizontalWellMixOnce = 564,         // horizontal-well segment: mix the inflow once
  kNoCheckAfterFailedSegment = 566,   // segment iteration: no pressure check after a failed segment
  kNoPressureStepFlash = 581,         // pressure step: no flash at the average state
  kAccelerationPressureFloor7 = 585,  // gas acceleration: average pressure floor 7.35 psia
  kOutletMixtureVelocityOnly = 598,   // energy balance flash: outlet mixture velocity only
  kCoatEquivalentConductivity = 603,  // coats: equivalent conductivity of a film coat
  // Mukherjee and Brill: the written bubble-slug friction rule
  kMukherjeeBrillBubbleSlugRule = 609,
  // maps: a single-phase stream takes the gas or liquid regime without evaluation
  kMapsNoSinglePhaseEvaluation = 612,
  kSlugTrackingWaterHoldup102 = 614,   // slug tracking: water holdup from position 102
  kGroundShapeOffset = 630,            // ground coefficient with the shape-factor offset
  kHorizontalWellUnsetSkin = 632,      // horizontal-well inflow: skin and non-Darcy left unset
  kHagedornBrownFits = 669,            // Hagedorn and Brown: fitted curves in place of the charts
  kHagedornBrownNoRoughnessCap = 685,  // Hagedorn and Brown: relative roughness not capped at 0.5
  kPluginElevationRecomputed = 687,  // plug-in correlation: negative friction, elevation recomputed
  kPluginFrictionAbsolute = 688,     // plug-in correlation: negative friction taken absolute
  // plug-in correlation: friction absolute, elevation the rest
  kPluginFrictionAbsoluteElevation = 689,
  kNoGradientLimits = 690,  // flow step: no gradient limits
  // flow step: a limited friction gradient does not move into the elevation
  kFrictionLimitKeepsElevation = 691,
  // flow step: a limited elevation gradient does not move into the friction
  kElevationLimitKeepsFriction = 692,
  kHagedornBrownNoRoughnessBlend = 710,      // Hagedorn and Brown: no roughness blend at small R
  kHagedornBrownRoughnessBlendAlways = 711,  // Hagedorn and Brown: roughness blend at every R
  kMoodyNotConvergedLine = 712,              // friction: " moody didn't converge" on nterm
  kStopAtUnconvergedSegment = 713,   // segment loop: stop at a segment accepted without convergence
  kHagedornBrownBlendDivisor = 714,  // Hagedorn and Brown: blend divisor 0.0007
  // segment iteration: "dosegmt non-converging" at the segment limit
  kSegmentNonConvergingLine = 715,
  kColebrookNoRoughnessCap = 716,      // Colebrook: relative roughness not capped at 0.5
  kHorizontalWellNominalLength = 717,  // horizontal well: segment length the nominal one
  // segment iteration's long history header; Hagedorn and Brown blend from a fixed roughness
  kLongHistoryAndFixedRoughness = 722,
  kGasAccelerationNoFloors = 738,  // gas acceleration: no temperature or density floor
  // horizontal-well oil models: no denominator floor (supp(124))
  kHorizontalWellNoDenominatorFloor = 740,
  kCullenderSmithMarch = 749,  // gas wells by the Cullender-Smith method instead of the march
  kReferenceElevation = 751,   // dispatch: elevation gradient the flow step's reference one
  kCullenderSmithAlso = 752,   // Cullender-Smith after the march, results unused
  kBeggsBrillMapCodes = 758,   // correlation table: "BB" map codes for entries 17 and 18
  kBeggsBrillNoSinglePhaseShortcut = 759,  // Beggs and Brill: no single-phase shortcut
  // section march: outlet estimate switch cleared, set on refined passes
  kRefinedPassOutletEstimate = 763,
  // Beggs and Brill: single-phase shortcut continues with theta 0
  kBeggsBrillSinglePhaseContinues = 764,
  kFreezeOnRefinedPasses = 767,    // section march: freeze segment properties on refined passes
  kFreezeSegmentProperties = 768,  // section march: freeze segment properties
  kSegmentRegulaFalsi = 772,       // segment iteration: regula falsi update of the outlet estimate
  kFirstSectionResults = 792,      // segment results also for the first section node
  kNoAccelerationPreset = 806,     // gas acceleration: no preset of the drop to p1
  kHoldupTuningLinear = 807,       // holdup tuning: the linear form
  kHagedornBrownStoresRegime = 808,  // Hagedorn and Brown: the classifying regime number kept
  kHeadFromElevation = 816,          // head enthalpy: effective drop from the elevation drop
  // energy balance flash: inlet velocities of the sector's first segment
  kInletVelocitiesFromFlash = 817,
  kKazTestAnswers = 818,      // KAZ wax: built-in test answers, no plug-in
  kNoBlending = 831,          // flow step: no blending near single phase
  kIterationLines = 839,      // segment iteration and energy balance: iteration lines on NMAIN
  // external correlation adapters: status preset -9999 (link 4); the debug dumps of links 7 and 8
  kPluginStatusPreset = 842,
  // Hagedorn and Brown: liquid friction in Orkiszewski bubble flow
  kHagedornBrownBubbleFriction = 846,
  // KAZ wax: the single-component model reads the component count of the data file;
  // the multi-component model skips the data file's version check
  kKazComponentCount = 857,
  // Hagedorn and Brown: the Orkiszewski map decides bubble flow
  kHagedornBrownOrkiszewskiMap = 866,
  kHorizontalWellNoSkinLimit = 867,    // horizontal well: partial skin terms not limited
  kHorizontalWellBoxLengthKept = 868,  // horizontal well: box length not replaced by the y extent
  // termination text with the pressure in F10.7; no contraction or expansion loss
  kLowPressureTextAndNoJointLoss = 875,
  kKeepUnopenedUnits = 877,                 // units not open are kept, not closed off
  kHeadFromElevationAndAcceleration = 878,  // head enthalpy: elevation and acceleration drops
  kInletIterationLines = 882,               // inlet iteration: trial lines on nterm
  kNoUnitOpenCheck = 886,                   // no check that the report units are open
  kTulsaAltDiameter = 891,                  // Tulsa wrapper: the alternative diameter
  kDispatchAltDiameter = 893,               // regime and holdup dispatch: the alternative diameter
  kDispatchAreaDiameter = 894,            // regime and holdup dispatch: diameter from the flow area
  kCompletionReservoirTemperature = 895,  // horizontal well: the completion's reservoir temperature
  kAmbientInSegmentSolve = 896,           // ambient temperature set in the segment solve
  kHydraulicDiameterOfLargerGap = 908,    // annulus: larger of (D - Dt) and Di
  kSonicOnNoSlipDensity = 909,            // sonic velocity on the no-slip density
  kNoThousandToOneRule = 920,             // single phase: no 1000:1 method rule
  kSetLayerPressure = 932,                // horizontal well: layer pressure set by the host
  kEnthalpyFlagKept = 935,                // set-up: enthalpy flag not set from the energy option
  kSurveyHorizontalCheck = 939,           // survey conversion: impossible step when |u| > |v|
  kSinglePhaseReference = 940,            // flow step: the single-phase reference gradient
  // energy balance: unconverged outlet the ambient-inlet means
  kEnergyBalanceUnconvergedMeans = 950,
  kResultsDebugTable = 952,          // results: the debug table on NPRIM
  kFlowDump = 953,                   // flow step: the debug printout
  kHorizontalWellIntervalEnd = 966,  // horizontal well: completed length the interval end
  kWallConductivity55 = 980,         // wall conductivity 55 on existing heat-transfer records
  kMukherjeeBrillFlopat = 982,       // Mukherjee and Brill: the FLOPAT map
  kShellClockAtZero = 983,           // Shell wax model: clock starts at 0
  // segment count from the length; a blank line before termination lines; the older printed
  // map's heading without the title
  kSegmentCountRuleAndBlankLine = 986,
  kLowResolutionMap = 993,      // flow-regime maps: the older printed map only
  kGnuplotMaps = 994,           // flow-regime maps: gnuplot files
  kMapTransitionRecords = 995,  // map plot: transition records instead of the case record
  kMapFilePerMap = 996,         // map plot: one file per map
  // Beggs and Brill downhill: elevation on the gas density for lambda < 0.8
  kBeggsBrillGasElevationBelow08 = 997,
  kMapLabelRecords = 998,  // map plot: labels as label records
};

enum class Supp : int {
  // Orkiszewski: holdup floor in upward flow, a multiple of the no-slip holdup (1.0)
  kOrkiszewskiHoldupFloorUp = 2,
  kOrkiszewskiHoldupFloorOther = 3,  // Orkiszewski: the same floor at other inclinations (0.1)
  kOrkiszewskiFloorNote = 4,     // Orkiszewski: 1.0 asks for a note when the floor applies (0.0)
  kAbortEnergyBalance = 7,       // non-zero: the segment energy balance aborts the case (0.0)
  kEnergyBalanceTolerance = 14,  // segment energy balance: temperature or enthalpy tolerance (0.1)
  kTaitelDuklerRootExtrapolation = 24,  // Taitel-Dukler level search: extrapolation factor (1.34)
  kTaitelDuklerRootIterations = 25,     // Taitel-Dukler level search: iteration limit (4.0)
  kTaitelDuklerRootBracketTolerance = 26,  // Taitel-Dukler level search: bracket tolerance (0.001)
  // segment iteration: first iteration tested; above 0 the temperature is tested too (0.0)
  kSegmentFirstTest = 27,
  // XIAO minimum mixture velocity, ft/s; cap of the adapter's water density under
  // kAdapterWaterDensityCapOn (0.02)
  kXiaoMinimumVelocityAndWaterDensityCap = 29,
  // above 0: the external three-phase adapter caps the water density (0.0)
  kAdapterWaterDensityCapOn = 30,
  // Orkiszewski: water cut, %, first end of the oil/water coefficient blend (75.0)
  kOrkiszewskiWaterCutBlendFirst = 50,
  // Orkiszewski: water cut, %, second end of that blend (75.0)
  kOrkiszewskiWaterCutBlendSecond = 51,
  // Orkiszewski: mixture velocity, ft/s, first end of the low/high-velocity blend (8.0)
  kOrkiszewskiVelocityBlendFirst = 52,
  // Orkiszewski: mixture velocity, ft/s, second end of that blend (12.0)
  kOrkiszewskiVelocityBlendSecond = 53,
  // Orkiszewski: extra iterations of the coefficient constraint (0.0)
  kOrkiszewskiConstraintIterations = 54,
  kFlowCallsPerPressureStep = 57,  // pressure step: calls of the flow step (1.0)
  kSegmentIterationLimit = 62,     // segment iteration: iteration limit (20.0)
  // ambient film: above 0, the Rayleigh number above which the free-convection fit below applies
  // (0.0)
  kAmbientRayleighLimit = 66,
  kAmbientFreeConvectionFactor = 67,    // ambient film: factor of that fit (0.0)
  kAmbientFreeConvectionExponent = 68,  // ambient film: exponent of that fit (0.0)
  kOverallTemperatureTolerance = 69,    // overall coefficient: temperature tolerance, F (0.05)
  kSubstepGrowthCap = 70,               // sub-step control: growth factor cap of the step (4.0)
  kHoldupCap = 72,                      // above 0: upper limit of the liquid holdup (0.0)
  // above 0: upper limit of the holdup as a multiple of the no-slip holdup (0.0)
  kHoldupCapOfNoSlip = 73,
  // in-house model: friction method of the film Reynolds number; 0 the default (0.0)
  kInhouseFilmMoodyMethod = 77,
  kMoodyMethodOverride = 78,  // non-zero: the Moody method in place of the methods record's (0.0)
  kSlugTrackingCalls = 82,    // slug tracking: calls per segment (1.0)
  // energy balance: temperature difference, F, above which the film ratio maximum is kept (10.0)
  kFilmRatioTemperatureDifference = 83,
  // Shell wax film: inner-wall temperature as a multiple of the ambient (1.0)
  kShellInnerWallFactor = 87,
  kMinimumPressure = 88,    // minimum pressure of the march, psia; at least 0.147 (0.0)
  kOverallUTolerance = 93,  // overall coefficient: tolerance of U (1e-05)
  kGroundShapeFloor = 94,   // ground coefficient: floor of the shape argument (1.01)
  kGroundShapeOffset = 95,  // ground coefficient: above -1, offset of the shape argument (unset)
  kEnergyBalanceFirstTest = 96,  // segment energy balance: first iteration tested (2.0)
  kEnergyBalanceStep = 97,       // segment energy balance: step factor of the estimate update (0.5)
  kHorizontalWellDenominatorFloor = 124,  // horizontal-well oil models: denominator floor (0.5)
  // above 0: elevation gradient capped at this multiple of the hydrostatic one (0.0)
  kElevationHydrostaticCap = 125,
  // above 0: elevation gradient above this multiple of the friction capped (0.0)
  kElevationFrictionRatioCap = 126,
  kHorizontalWellRateFactor = 129,  // horizontal-well inflow: factor of the inflow rate (1.0)
  // slug tracking: first of its ten tuning values, 131 to 140, under kSlugTrackingTuningFromSupp
  kSlugTrackingTuningFirst = 131,
  kSegmentAbsoluteTolerance = 141,  // segment iteration: absolute pressure tolerance, psi (0.1)
  kSegmentRelativeTolerance = 142,  // segment iteration: relative pressure tolerance (0.0003)
  // Hagedorn and Brown: half-width of the bubble-holdup band, a fraction of the bubble boundary
  // (0.5)
  kHagedornBrownBubbleBand = 144,
  kColebrookTolerance = 145,        // Colebrook-White iteration tolerance (1e-12)
  kSegregatedSlugStatistics = 147,  // slug statistics of the segregated regime (unset)
};

}  // namespace pipe_eng
