#pragma once
// The equilibrium problem as the solver sees it after reading the call's
// arrays, and the numerical core that solves one point of it.
#include <cstdint>
#include <limits>

namespace eqz {

constexpr int kMaxComp = 15;
constexpr int kMaxRows = 300;
constexpr int kMaxSolids = 31;
constexpr int kMaxSurf = 5;
constexpr int kMaxPot = 3 * kMaxSurf + 1;       // plane potentials and ln lambda as unknowns
constexpr int kMaxVar = kMaxComp + kMaxPot;      // unknowns of the Newton problem
constexpr int kMaxKkt = kMaxVar + kMaxSolids + 1;
constexpr double kLn10 = 2.302585092994046;
constexpr double kGasR = 8.314472;          // J/(mol K)
constexpr double kFaraday = 96485.34;       // C/mol
constexpr double kEps0 = 8.8541878128e-12;  // F/m
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A capacitance this large or larger joins its two planes into one (the
// potentials solved and the charges and potentials answered alike).
constexpr double kInfiniteCap = 1e30;

enum class Phase : uint8_t { Bulk, Donnan, Surface, Solid };

// Arrays over the rows that the row passes read eight at a time are this long
// and start on a 64-byte line, so that no load of eight straddles two lines.
constexpr int kRowsPadded = (kMaxRows + 7) / 8 * 8;
static_assert(kMaxRows % 4 == 0, "the rows in the balances are padded to whole vectors of four");

// Each row's non-zero coefficients by slot: slot k of row r holds its k-th
// (columns ascending) and that column, 0 past the row's last. Where rows hold
// a few of many unknowns, a pass over the rows reads these instead of every
// column (see RowKernels.h).
struct RowSlots {
    int n = 0; // slots in use; 0: the dense columns serve
    alignas(64) double val[kMaxVar][kRowsPadded];
    alignas(64) uint16_t col[kMaxVar][kRowsPadded]; // not a character type: stores of doubles cannot alias it
};

enum class ActModel : uint8_t { Ideal, PitzerDH, DHFamily };

// Everything that stays the same over the points of one call.
struct Problem {
    int nComp = 0;     // components = coefficient columns
    int nRows = 0;     // matrix rows N
    int nNonSolid = 0;
    int nSolids = 0;
    int nSurf = 0;
    ActModel act = ActModel::Ideal;
    bool reportI = false; // charges were passed: I is computed and reported
    double A = 0.0, B = 0.0; // Debye-Hückel constants at T and epsilon
    double ionBg = 0.0;      // ionic strength of the background electrolyte

    double lnK[kMaxRows];
    double p[kMaxRows][kMaxComp];
    // the non-zero coefficients of each row, in column order
    int nzCount[kMaxRows];
    uint8_t nzCol[kMaxRows][kMaxComp];
    double nzCoef[kMaxRows][kMaxComp];
    double z[kMaxRows];
    double ionA[kMaxRows];  // ion size (times B gives the denominator term)
    double ionB3[kMaxRows]; // linear term in I
    Phase phase[kMaxRows];
    bool excluded[kMaxRows];
    bool invalid[kMaxRows]; // non-finite log K or coefficient: reported as NaN
    int surfOf[kMaxRows];   // surface index for surface rows, else -1
    double q[kMaxRows][kMaxSurf][3]; // plane charges Q0, Q1, Q2
    bool diffuse[kMaxSurf];          // surface model has a diffuse layer
    double cap1[kMaxSurf], cap2[kMaxSurf]; // capacitances, F/m2 (1e99: the planes coincide)
    double specArea[kMaxSurf];       // m2/g
    bool usesQ2[kMaxSurf];           // some row carries charge at plane 2 (Stern, three plane)
    double T = 298.15, eps = 78.54;  // K, dielectric constant
    bool donnan = false;             // two phases: the Donnan rows follow the bulk rows
    double donnanVol[kMaxSurf];      // ml/g
    double donnanQ[kMaxRows];        // charge a row adds to the Donnan balance (z for Donnan rows, Q0 for the named ones)

    // component k <-> coefficient column j
    int compCol[kMaxComp];
    double compCoef[kMaxComp];
    int colComp[kMaxComp];
};

// What one point prescribes for each coefficient column.
struct PointInput {
    bool fixed[kMaxComp];   // activity prescribed
    double total[kMaxComp]; // Tc when not fixed
    double lnAct[kMaxComp]; // ln activity of the column when fixed
    double area[kMaxSurf];  // surface area per litre of suspension, m2/l (0: no electrostatic term)
    double vD = 0.0;        // Donnan volume per litre of suspension (0: no Donnan phase)
};

// A solution, also used as the warm start of the next point.
struct PointState {
    bool valid = false;
    double x[kMaxComp] = {};  // ln activity of each column (-inf when zero)
    double I = 0.0;           // ionic strength used for the activity coefficients
    uint32_t solids = 0;      // present solids, bit i = solid i (matrix row nNonSolid + i)
    double amount[kMaxSolids] = {}; // of the present solids (the others' are not kept)
    double u[kMaxSurf][4] = {}; // F psi / RT of planes 0, 1, 2 and the diffuse layer
    double lnLambda = 0.0;      // ln of the Donnan Boltzmann factor
    // The solutions before this one, newest first, while they were the
    // previous points of the same series: the next start is extrapolated
    // from them. A ring, so that a point copies one solution, not all.
    static constexpr int kHistory = 5;
    static constexpr int kU = kMaxComp, kLnLambda = kU + 4 * kMaxSurf, kI = kLnLambda + 1; // where they are in v
    struct Previous {
        double v[kI + 1]; // x, then u, lnLambda and I
        uint32_t solids;
    } prev[kHistory] = {};
    int nPrev = 0; // how many of prev hold solutions of the series
    int head = 0;  // slot of the newest
    const Previous& previous(int k) const { return prev[head + k < kHistory ? head + k : head + k - kHistory]; }
};

enum class Status { Ok, Unstable, TooManyCombinations, NoCombination, Uncomputable };

// Per-call workspace: every array a point needs, so that no iteration allocates.
class Solver {
public:
    explicit Solver(const Problem& prob);
    // Solves one point. `state` holds the warm start (if valid) and receives
    // the solution. Returns how the point went.
    Status solve(const PointInput& in, PointState& state);

    // After solve(): per-row results of the point
    const double* lnGammas() const { return lnGam_; }
    double ionicStrength() const { return Icur_; }
    bool zeroColumn(int j) const { return zeroCol_[j]; }
    bool anyZeroColumn() const { return layoutZero_ != 0; }
    // some row carries a plane or Donnan term at this point (else lnBoltzmann is 0)
    bool anyBoltzmann() const { return layoutElec_ != 0; }
    bool inBalances(int row) const { return rowActive_[row]; }
    // The concentration of a dissolved or surface row in the balances at the
    // solution (per litre of bulk), as the iteration holds it; NaN when the
    // point did not converge or the row is not in the balances.
    double solvedConc(int row) const
    {
        return concSolved_ && rowActive_[row] && rowToA_[row] >= 0 ? ca_[rowToA_[row]] : kNaN;
    }
    // The same for every row in the balances at once, by the row's compact
    // index (balanceIndex); nullptr when the point did not converge.
    const double* solvedConcs() const { return concSolved_ ? ca_ : nullptr; }
    // the compact index of each row in the balances: ascending in the row
    // number from 0, -1 for the rows out of them and for solids
    const int* balanceIndex() const { return rowToA_; }
    // every ln gamma is 0
    bool gammaOne() const { return gammaOne_; }
    // Plane potentials of the point as F psi / RT (planes 0, 1, 2, diffuse
    // layer); all 0 for a surface without an electrostatic term.
    double planeU(int t, int k) const { return uOut_[t][k]; }
    bool electrostatic(int t) const { return elecOn_[t]; }
    // ln of the Boltzmann factor of row s at the point's potentials
    double lnBoltzmann(int s) const;
    double lnLambda() const { return lnLambda_; }
    bool donnanActive() const { return donnanNode_ >= 0; }
    // ln of (Donnan volume / bulk volume): Donnan amounts per litre of bulk
    double donnanShift() const { return donnanShift_; }
    // A solid whose every component has a fixed activity at the point has a
    // saturation ratio that no amount of it can change. It stays out of the
    // phase search; where its ratio exceeds 1 no phase set is consistent
    // (the point has no equilibrium with a finite amount of it), while the
    // solution without it is still the solution's composition.
    // After solve(): some such solid has a ratio above 1 (beyond rounding).
    bool fixedSupersaturated() const { return fixedOver_ != 0; }
    // ... and those whose ratio is 1 or more, bit i = solid i (matrix row nNonSolid + i).
    // Both read ln of the ratio with the phase search's tolerance (kOmegaTol,
    // 1e-9): above 1 is ln > 1e-9, 1 or more is ln >= -1e-9, so a ratio that is
    // 1 up to rounding is saturated and not supersaturated. Both are 0 after
    // a solve() of a point that cannot be set up: nothing of the point before
    // is left.
    uint32_t fixedSaturated() const { return fixedSat_; }

private:
    double pitzerTerm(double sqrtI) const;
    double lnGammaAt(int s, double I, double sqrtI, double pitzer) const;
    const Problem& P;

    // point set-up
    bool setupPoint(const PointInput& in);
    double fixedPart(int s) const;
    void setGammas(double I);
    void storeGammas();
    double ionicFromConc() const;
    void layoutGammas();

    // the balances and the ionic strength solved together (see there)
    bool ionicCoupledApplies(bool warm, uint32_t set, double I) const;
    bool solveCoupledFrom(double* x, double& I, uint32_t set, double& phi);
    bool solveWithIonicStrength(double* x, double& I, double& phi);
    double ionicCoupling(double I, const double* wz, double* b, double* u);
    void keptSolve(const double* rhs, double* out) const;
    bool moveWithIonicStrength(double* x, double& I, double dI);

    // Neither the activity coefficients nor a diffuse layer depend on I: the
    // balances alone decide a point.
    bool balancesAlone() const { return P.act == ActModel::Ideal && nDiff_ == 0; }
    // the start of a series point: x (unless skipX: it has one) and I
    void extrapolate(const PointState& state, double* x, double& I, bool skipX) const;

    // one fixed-gamma equilibrium with a solid search
    Status solveFixedGamma(double* x, uint32_t& set, double* amount);
    Status searchSets(double* x, uint32_t& set, double* amount, uint32_t cur, const double* xFirst, int rc);
    int mostNegative(uint32_t cur, const double* amount) const;
    Status acceptSet(uint32_t cur, uint32_t& set, double* amount) const;
    int solveSet(double* x, uint32_t set, double* amount, int maxIter);
    int solveSetFrom(double* x, uint32_t set, double* amount, int maxIter);
    // the same, NW > 0: with NW solids present
    template <int NW>
    int solveSetFromN(double* x, uint32_t set, double* amount, int maxIter);
    bool startConc(double* x);
    void coldStart(double* x);
    bool tame(double* x);
    bool evalConc(const double* x);
    double lnOmega(int si, const double* x) const;
    bool independentSolids(uint32_t set) const;
    bool gramSchmidtIndependent(uint32_t set) const;
    mutable bool indepKnown_ = false, indepOk_ = false; // independentSolids(indepSet_) of this layout
    mutable uint32_t indepSet_ = 0;
    int supersaturated(uint32_t cur, const double* x, int* idx) const;
    template <typename Real>
    bool step(int nf, const int* w, int nw, const double* x, double* n);
    template <typename Real>
    void assemble(int nf, const int* w, int nw, const double* x, const double* n, Real (*H)[kMaxVar], Real* R) const;
    double dLnGammaAt(int s, double sqrtI) const;
    double ionicSlope(const double* x, double I);
    template <typename Real>
    bool newtonStep(int nf, const Real (*H)[kMaxVar], const Real* R, const double* x);
    bool chordStep(int nf, const double* x);
    bool chordSolve(int nf, const double* x, const double* rhs, double maxAge);
    void keptResolve(double* b) const;
    template <typename Real>
    bool kktStep(int nf, const int* w, int nw, const double* x, double* n, const Real (*H)[kMaxVar], const Real* R,
                 const double* cons = nullptr);
    // the same, NW > 0: with NW solids present
    template <typename Real, int NW>
    bool kktStepN(int nf, const int* w, int nwIn, const double* x, double* n, const Real (*H)[kMaxVar], const Real* R,
                  const double* cons);

    // electrostatics of the point
    void setupElectro(const PointInput& in, double areaBasis, uint32_t& mask);
    void setDiffuse(double I);
    template <typename Real>
    void addElectro(const double* x, Real* R, Real (*H)[kMaxVar]) const;
    void electroGrad(const double* x, double* g, double* sc) const;
    double electroDelta(const double* x, const double* dx, double alpha) const;
    double electroSize(const double* x) const;
    void storePotentials(const double* x);

    int nPot_ = 0;             // potential unknowns (after the free columns)
    int nodeOf_[kMaxSurf][4];  // unknown of each plane (0, 1, 2, diffuse), -1: zero potential
    bool elecOn_[kMaxSurf] = {};
    struct Cap { int a, b; double k; double C; int t; }; // k = area C RT/F^2; b = -1: earthed
    Cap caps_[2 * kMaxSurf];
    int nCaps_ = 0;
    struct Diff { int a; int t; double k; }; // k = area sigma-scale / F
    Diff diffs_[kMaxSurf];
    int nDiff_ = 0;
    double area_[kMaxSurf] = {};
    double uOut_[kMaxSurf][4] = {};
    uint32_t layoutElec_ = 0;
    int donnanNode_ = -1;       // unknown ln lambda (after the potentials), -1 without a Donnan phase
    double donnanShift_ = 0.0;
    double lnLambda_ = 0.0;

    // compact problem of the current point
    int nfc_ = 0;              // free component columns (the first unknowns)
    int nf_ = 0;               // all unknowns: free columns, then potentials
    int fcol_[kMaxVar];       // their column index
    int na_ = 0;               // rows in the balances (aqueous, surface)
    // na_ rounded up to whole vectors of four: the row passes run over these.
    // The rows past na_ have zero coefficients and constants (see
    // layoutRowPasses), so they stay at la 0, c 1, q 0 and add nothing.
    int nap_ = 0;
    int arow_[kMaxRows];
    int rowToA_[kMaxRows];     // compact index of a row in the balances, -1 if none
    bool concSolved_ = false;  // ca_ holds the solution of the last point
    alignas(64) double Pa_[kMaxVar][kRowsPadded]; // coefficients of free columns, column-major
    double colAbsMax_[kMaxVar];    // largest |coefficient| of each
    bool colOneSign_[kMaxVar];     // no coefficients of both signs
    bool allOneSign_ = false;      // every column so
    RowSlots slots_;
    // the same by row, non-zero entries only (rows hold few components),
    // packed one row after the other so that a pass over the rows stays in cache
    int nzN_[kMaxRows];
    int nzStart_[kMaxRows];
    uint16_t nzIdx_[kMaxRows * kMaxVar]; // not a character type: stores of doubles cannot alias it
    double nzVal_[kMaxRows * kMaxVar];
    const double* nzV(int r) const { return nzVal_ + nzStart_[r]; }
    const uint16_t* nzI(int r) const { return nzIdx_ + nzStart_[r]; }
    // the Hessian's lower triangle as sums over rows (see layoutRowPasses)
    static constexpr int kMaxPairs = kMaxVar * (kMaxVar + 1) / 2;
    int nPairs_ = 0;
    int pairA_[kMaxPairs], pairB_[kMaxPairs];
    int pairStart_[kMaxPairs + 1];
    uint16_t pairRow_[kMaxRows * kMaxPairs];
    double pairVal_[kMaxRows * kMaxPairs];
    void layoutRowPasses();
    double lnKa0_[kMaxRows];   // ln K plus fixed-column part, without gamma
    alignas(64) double lnKa_[kMaxRows]; // with gamma
    alignas(64) double ca_[kMaxRows];   // concentrations
    int ns_ = 0;               // solids that can take part
    int srow_[kMaxSolids];     // their matrix row
    int sidx_[kMaxSolids];     // their solid index (bit position)
    bool solidsInPlace_ = false; // every sidx_[i] is i
    double Ps_[kMaxSolids][kMaxVar];
    double lnKs_[kMaxSolids];  // ln K plus fixed-column part
    double T_[kMaxVar];       // totals of free columns
    bool zeroCol_[kMaxVar];
    bool rowActive_[kMaxRows];
    bool baseBal_[kMaxRows];
    bool colPos_[kMaxVar], colNeg_[kMaxVar];
    bool haveLayout_ = false;
    uint32_t layoutFixed_ = 0, layoutZero_ = 0;
    double xFixed_[kMaxVar];

    double lnGam_[kMaxRows];
    bool gammaOne_ = true; // every ln gamma is 0
    bool lnGamZero_ = true; // every lnGam_ is 0
    // Bulk rows with the same charge and ion parameters share ln gamma: it is
    // computed once per class (representative row gamRep_) at each I. With
    // classes, lnGam_ is filled from them once a point is solved (storeGammas).
    static constexpr int kMaxGamClasses = 64;
    int nGamCls_ = -1;           // -1: too many classes, every row on its own
    int gamCls_[kMaxRows];       // class of a bulk row, -1 for the others
    int gamRep_[kMaxGamClasses];
    // the class of each row, nGamCls_ for the rows without one: the entry
    // after the classes in clsLn_ and clsDer_ stays 0
    uint16_t rowCls_[kMaxRows];
    double clsLn_[kMaxGamClasses + 1] = {};  // ln gamma of each class at curI_
    double clsDer_[kMaxGamClasses + 1] = {}; // and its derivative in I (ionicCoupling)
    // each class's z^2, ion size (0 where it is not positive) and linear term
    double clsZ2_[kMaxGamClasses], clsA_[kMaxGamClasses], clsB3_[kMaxGamClasses];
    void classGammas(double I, double sqrtI, double pitzer);
    void classGammaSlopes(double sqrtI);
    // by the compact index of the rows in the balances, over nap_: the class
    // of each (nGamCls_ for rows other than bulk rows and the padding), and
    // z^2 of the bulk rows (0 for the others)
    alignas(64) uint16_t aCls_[kRowsPadded]; // not a character type: stores of doubles cannot alias it
    alignas(64) double aZ2_[kRowsPadded];
    double Icur_ = 0.0;
    int budget_ = 0, preciseBudget_ = 0; // Newton iterations left for the point
    mutable double work_ = 0.0;          // work left for the point (see kWorkBudget)
    double iterCost_ = 0.0;              // work of one Newton iteration of the current layout
    // Takes `units` of work; false when the point's work has run out.
    bool spend(double units) const
    {
        work_ -= units;
        return work_ >= 0.0;
    }
    double pivotRatio_ = 1.0;            // smallest/largest pivot of the last Newton solve
    int blockedBy_ = -1; // solid that stopped the last step (solveSet returned 2)

    // The last double factorisation of the Hessian without solids, kept for
    // chord steps near the solution: the scaled LU, its pivots and scaling,
    // and where it was taken (unknowns, constants with gamma, I).
    bool luValid_ = false;
    bool luLdlt_ = false; // luM_ holds LDL' (else LU with luPiv_)
    int luN_ = 0;
    double luM_[kMaxVar * kMaxVar];
    int luPiv_[kMaxVar];
    double luD_[kMaxVar], luX_[kMaxVar];
    // setGammas counts its changes of lnKa_; luLnKa_ holds the constants the
    // factorisation was taken at once they have changed since (luStamp_ behind)
    uint32_t lnKaStamp_ = 0, luStamp_ = 0;
    double luLnKa_[kMaxRows];
    double luI_ = 0.0, luPivotRatio_ = 0.0;
    double rowL1Max_ = 0.0;  // largest sum of |coefficients| of a row in the balances
    double curI_ = 0.0;      // ionic strength of the current gammas
    double chordAge_ = 0.0;  // how far the factorisation of the last chord step was from its point
    // ca_ is the solution of the last set at caX_ and constants caLnKa_
    bool caValid_ = false;
    double caX_[kMaxVar], caLnKa_[kMaxRows];

    // Series predictor. Along a series whose points differ only in their
    // constants by even steps (a fixed activity stepping along an axis), the
    // next start is the quintic through the last kSeries solutions, once
    // there are that many at even steps in one phase set. Until then each
    // solution keeps its tangent (the derivative of the unknowns per step, at
    // fixed phase set) and the start is the cubic through the last two
    // solutions and their tangents: its error, of fourth order in the step,
    // is mostly below what one Newton step settles. With three, the Hermite quintic.
    static constexpr int kSeries = 6;
    // The last solution kept (serDif_[0]) and its backward differences
    // serDif_[k] for k < serRun_ (the solutions up to it at even steps in one
    // phase set, at most kSeries), each order updated from the one below as a
    // solution is kept. At kSeries the quintic one step on is taken there and
    // then (serNext_; serNextOk_: it moves no unknown by more than 1), off the
    // path of the next point.
    bool serValid_ = false;
    uint32_t serSet_ = 0;        // its present solids, compact
    int serRun_ = 0;
    bool serNextOk_ = false;
    double serDif_[kSeries][kMaxVar] = {};
    double serNext_[kMaxVar] = {};
    // The last solutions kept with their tangents (while the run is shorter
    // than kSeries): the newest serHerm_ of them, from ser_[serHead_] on.
    static constexpr int kHermite = 3;
    struct SeriesPoint {
        bool follows = false;  // started from the solution before it
        bool evenStep = false; // its step equalled the step before
        uint32_t set = 0;      // its present solids, compact
        double x[kMaxVar];
        double v[kMaxVar];     // dx per step
    };
    SeriesPoint ser_[kHermite];
    int serHead_ = 0;
    int serHerm_ = 0;
    const SeriesPoint& ser(int k) const { return ser_[serHead_ + k < kHermite ? serHead_ + k : serHead_ + k - kHermite]; }
    void seriesReset()
    {
        serValid_ = false;
        serHerm_ = 0;
    }
    // set up with each point
    bool constStep_ = false;     // the point differs from the last in its constants only
    bool evenStep_ = false;      // by the same step as the last from the one before
    double dKa_[kMaxRows], dKs_[kMaxSolids]; // that step of each constant
    double dFix_[kMaxComp] = {}; // and of each column's fixed ln activity
    // per layout: the fixed columns and, for each row in the balances and
    // then each solid, ln K and its coefficients of them, by columns
    // (fixTab_[m * kFixStride + r]: m = 0 ln K, m = 1.. the fixed columns)
    // so that a pass over the rows is a vector loop
    static constexpr int kFixStride = kMaxRows + kMaxSolids;
    int nFix_ = 0;
    int fixCol_[kMaxComp];
    double fixTab_[kFixStride * (kMaxComp + 1)];
    int activeBase_ = -1; // rowActive_ holds the rows of a point with (1) or without (0) a Donnan phase and no zero column
    bool seriesFollows(const double* x, uint32_t set) const;
    bool seriesPredict(double* x, uint32_t set) const;
    void seriesKeep(const double* x, uint32_t set, bool followed);
    bool seriesTangent(const double* x, uint32_t set, double* v);
    // the Hessian of the last double step with solids, where it was taken,
    // and the factors of its reduced system (scaled by kktD_)
    bool kktHValid_ = false;
    uint32_t kktHSet_ = 0;
    double kktH_[kMaxVar][kMaxVar], kktHX_[kMaxVar];
    double kktLU_[kMaxVar * kMaxVar], kktD_[kMaxVar];
    int kktLUPiv_[kMaxVar];
    template <typename Real>
    void kktParticular(int nf, int nw, const Real (*H)[kMaxVar], const Real* R, const double* c, Real* b);
    template <typename Real>
    void kktReduce(int nw, int nr, const Real* v, Real* out) const;
    void kktAddNull(int nw, int nr, const double* y);
    void kktResolve(int nf, int nw, const double* R, const double* cons);
    template <typename Real>
    bool smallSolve(Real* M, Real* b, int m, double* pivotRatio, int* piv);
    // the echelon form of the solid constraints of set kktBasisSet_ (kktStep)
    // (kept while the set stays: the check is inline, the elimination is not)
    bool kktBasis(int nf, const int* w, int nw, uint32_t set)
    {
        if (kktBasisValid_ && kktBasisSet_ == set)
            return kktBasisOk_;
        return kktBasisOf(nf, w, nw, set);
    }
    bool kktBasisOf(int nf, const int* w, int nw, uint32_t set);
    bool kktBasisValid_ = false, kktBasisOk_ = false;
    uint32_t kktBasisSet_ = 0;
    int kktNr_ = 0;                  // free columns
    int kktPiv_[kMaxSolids], kktFree_[kMaxVar];
    double kktE_[kMaxSolids][kMaxVar]; // E in the free columns
    double kktT_[kMaxSolids][kMaxSolids];

    // Newton workspace
    alignas(64) double g_[kMaxVar], scale_[kMaxVar], dx_[kMaxVar], q_[kMaxRows], ctrial_[kMaxRows], cexp_[kMaxRows];
    alignas(64) double la_[kMaxRows]; // ln concentrations before their exponentials
    double M_[kMaxKkt * kMaxKkt], rhs_[kMaxKkt];
    int piv_[kMaxKkt];

    // solids in the balances made only of fixed-activity columns (matrix rows)
    int nFixOnly_ = 0;
    int fixOnlyRow_[kMaxSolids];
    uint32_t fixedSat_ = 0, fixedOver_ = 0; // of the point: ratio >= 1, > 1 (bit i = solid i)
    void checkFixedSolids();
};

// Dense LU with partial pivoting on an m x m row-major matrix; false when singular.
bool luSolve(double* M, double* b, int m, int* piv);
// Solves M x = b again with the factors luSolve left in M and piv.
void luResolve(const double* M, const int* piv, double* b, int m);
// LDL' of a symmetric positive definite m x m row-major matrix (its lower
// triangle is read), solving M x = b: unit L below the diagonal and L'
// above it, 1/D on it.
// False when a pivot is not positive; the ratio of the smallest to the
// largest pivot in pivotRatio (when given).
bool ldltSolve(double* M, double* b, int m, double* pivotRatio);
// Solves M x = b again with the factors ldltSolve left in M.
void ldltResolve(const double* M, double* b, int m);

} // namespace eqz
