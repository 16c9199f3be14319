// velk - the message table: every selector the objects answer, with its syntax and its handler.
//
// This header needs no host. The object binds the table in class_setup.h (registration, the
// syntax reports, the reports of unmatched messages); the tests read the same rows through
// `velk::messages::rows`.
#ifndef VELK_OBJECT_MESSAGES_H
#define VELK_OBJECT_MESSAGES_H

namespace velk::messages {

// none: matched only by the selector alone; list: by the selector with any atoms.
enum class Kind { none, list };

// How a syntax report reads: "<class> - <sel> Syntax : <usage>", or "<sel> : <usage>".
enum class Syntax { classed, bare };

// Arguments of any count, never reported by the table (the handler reads them itself).
constexpr int anyCount = -1;

// The text of the class with 1, 2 or 3 axes.
template <int N>
constexpr const char *perN(const char *n1, const char *n2, const char *n3)
{
    return N == 1 ? n1 : N == 2 ? n2 : n3;
}

// One row: VELK_MESSAGE_ROW(selector, lowest dimension, kind, fewest and most arguments,
// shape, syntax, usage, call), the selector written as a name. The shape asks of the argument
// at each position: 's' a symbol, 'n' a number, '.' anything. Counts, shapes and usages may
// depend on N, the number of axes of the class; a message whose count or shape does not fit is
// answered with the usage and never reaches its handler. The call runs with the row itself,
// `row`, and with argc and argv, the message's atoms; a handler reports with its row, so that
// no report looks its message up by name.
// deleteLink and deleteMass take a number only: a symbol meant as an Id would otherwise
// delete item 0. "get" checks its keys itself. "threads" checks that its number is not negative.
// "bang" takes any atoms and leaves them: Pd hands "bang 1" to every object as a plain bang,
// and the Max build does the same. The restore messages take each number in one atom or in
// three, the exact form of saving.h (their Ids in one), and read them themselves.
#define VELK_MESSAGES(ROW)                                                                                             \
    ROW(bang, 1, list, anyCount, anyCount, "", classed, nullptr, m_bang(row))                                          \
    ROW(reset, 1, none, 0, 0, "", classed, nullptr, m_reset(row))                                                      \
    ROW(forceX, 1, list, 2, 2, "", classed, "Id/Nomass value", m_force(row, argc, argv, 0))                            \
    ROW(posX, 1, list, 2, 2, "", classed, "Id/Nomass value", m_pos(row, argc, argv, 0))                                \
    ROW(Xmax, 1, list, 1, 1, "", classed, "Value", m_limit(row, argc, argv, 0, 1))                                     \
    ROW(Xmin, 1, list, 1, 1, "", classed, "Value", m_limit(row, argc, argv, 0, 0))                                     \
    ROW(forceN, 1, list, 3, 3, "", classed, "N Id/Nomass value", m_forceN(row, argc, argv))                            \
    ROW(posN, 1, list, 3, 3, "", classed, "N Id/Nomass value", m_posN(row, argc, argv))                                \
    ROW(Nmax, 1, list, 2, 2, "", classed, "N value", m_limitN(row, argc, argv, 1))                                     \
    ROW(Nmin, 1, list, 2, 2, "", classed, "N value", m_limitN(row, argc, argv, 0))                                     \
    ROW(massesPosL, 1, none, 0, 0, "", classed, nullptr, m_mass_dumpl(row))                                            \
    ROW(massesPosXL, 1, none, 0, 0, "", classed, nullptr, m_mass_dump_xl(row))                                         \
    ROW(forceY, 2, list, 2, 2, "", classed, "Id/Nomass value", m_force(row, argc, argv, 1))                            \
    ROW(posY, 2, list, 2, 2, "", classed, "Id/Nomass value", m_pos(row, argc, argv, 1))                                \
    ROW(Ymax, 2, list, 1, 1, "", classed, "Value", m_limit(row, argc, argv, 1, 1))                                     \
    ROW(Ymin, 2, list, 1, 1, "", classed, "Value", m_limit(row, argc, argv, 1, 0))                                     \
    ROW(massesPosYL, 2, none, 0, 0, "", classed, nullptr, m_mass_dump_yl(row))                                         \
    ROW(grabMass, 2, list, 3, 3, "", bare, "X Y click", m_grab_mass(row, argc, argv))                                  \
    ROW(forceZ, 3, list, 2, 2, "", classed, "Id/Nomass value", m_force(row, argc, argv, 2))                            \
    ROW(posZ, 3, list, 2, 2, "", classed, "Id/Nomass value", m_pos(row, argc, argv, 2))                                \
    ROW(Zmax, 3, list, 1, 1, "", classed, "Value", m_limit(row, argc, argv, 2, 1))                                     \
    ROW(Zmin, 3, list, 1, 1, "", classed, "Value", m_limit(row, argc, argv, 2, 0))                                     \
    ROW(massesPosZL, 3, none, 0, 0, "", classed, nullptr, m_mass_dump_zl(row))                                         \
    ROW(setMobile, 1, list, 1, 1, "", classed, "Id/Nomass", m_set_mobile(row, argc, argv, true))                       \
    ROW(setFixed, 1, list, 1, 1, "", classed, "Id/Nomass", m_set_mobile(row, argc, argv, false))                       \
    ROW(setMassId, 1, list, 2, 2, ".s", classed, "OldId/NoMass NewId", m_setMassId(row, argc, argv))                   \
    ROW(setLinkId, 1, list, 2, 2, ".s", classed, "OldId/NoLink NewId", m_setLinkId(row, argc, argv))                   \
    ROW(setK, 1, list, 2, 2, "", classed, "Id/NoLink Value", m_setK(row, argc, argv))                                  \
    ROW(setD, 1, list, 2, 2, "", classed, "Id/NoLink Value", m_setD(row, argc, argv))                                  \
    ROW(setL, 1, list, 2, 2, "", classed, "Id/NoLink Value", m_setL(row, argc, argv))                                  \
    ROW(setD2, 1, list, 2, 2, "", classed, "IdLink Value", m_setD2(row, argc, argv))                                   \
    ROW(mass, 1, list, N + 3, N + 3, "s", bare,                                                                        \
        perN<N>("Id mobile mass X", "Id mobile mass X Y", "Id mobile mass X Y Z"), m_mass(row, argc, argv))            \
    ROW(link, 1, list, 5, 8, "s", classed, "Id No/Idmass1 No/Idmass2 K D1 (pow Lmin Lmax)", m_link(row, argc, argv))   \
    ROW(iLink, 1, list, 5, 8, "s", classed, "Id Idmass1 Idmass2 K D1 (pow Lmin Lmax)", m_ilink(row, argc, argv))       \
    ROW(tLink, 1, list, 5 + N, 8 + N, "s", classed,                                                                    \
        perN<N>("Id Nomass1 Nomass2 K D1 xa (pow Lmin Lmax)", "Id Nomass1 Nomass2 K D1 xa ya (pow Lmin Lmax)",         \
                "Id Nomass1 Nomass2 K D1 xa ya za (pow Lmin Lmax)"),                                                   \
        m_tlink(row, argc, argv))                                                                                      \
    ROW(nLink, 1, list, 5 + N, 8 + N, perN<N>("", "s", "s"), classed,                                                  \
        perN<N>("Id No/Idmass1 No/Idmass2 K D1 xa (pow Lmin Lmax)",                                                    \
                "Id No/Idmass1 No/Idmass2 K D1 xa ya (pow Lmin Lmax)",                                                 \
                "Id No/Idmass1 No/Idmass2 K D1 xa ya za (pow Lmin Lmax)"),                                             \
        m_nlink(row, argc, argv))                                                                                      \
    ROW(get, 1, list, anyCount, anyCount, "", classed, nullptr, m_get(row, argc, argv))                                \
    ROW(deleteLink, 1, list, 1, 1, "n", classed, "NtLink", m_delete_link(row, argc, argv))                             \
    ROW(deleteMass, 1, list, 1, 1, "n", classed, "Nomass", m_delete_mass(row, argc, argv))                             \
    ROW(infosL, 1, none, 0, 0, "", classed, nullptr, m_info_dumpl(row))                                                \
    ROW(massesForcesL, 1, none, 0, 0, "", classed, nullptr, m_force_dumpl(row))                                        \
    ROW(massesSpeedsL, 1, none, 0, 0, "", classed, nullptr, m_speed_dumpl(row))                                        \
    ROW(linksPosL, 1, none, 0, 0, "", classed, nullptr, m_link_pos_dumpl(row))                                         \
    ROW(linksLenghtsL, 1, none, 0, 0, "", classed, nullptr, m_link_length_dumpl(row))                                  \
    ROW(save, 1, none, 0, 0, "", classed, nullptr, m_save(row))                                                        \
    ROW(restoreLimits, 1, list, 2 * N, 3 * 2 * N, "", classed,                                                             \
        perN<N>("Xmin Xmax", "Xmin Xmax Ymin Ymax", "Xmin Xmax Ymin Ymax Zmin Zmax"),                                  \
        m_restore_limits(row, argc, argv))                                                                             \
    ROW(restoreMass, 1, list, 4 + 5 * N, 3 * (3 + 5 * N) + 1, "", classed,                                                       \
        perN<N>("nr Id mobile M pos(1) pos2(1) speed(1) force(1) lastForce(1)",                                        \
                "nr Id mobile M pos(2) pos2(2) speed(2) force(2) lastForce(2)",                                        \
                "nr Id mobile M pos(3) pos2(3) speed(3) force(3) lastForce(3)"),                                       \
        m_restore_mass(row, argc, argv))                                                                               \
    ROW(restoreLink, 1, list, 19, 3 * 18 + 1, "", classed,                                                                     \
        "nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1(3) dir2(3)", m_restore_link(row, argc, argv))  \
    ROW(restoreNumbers, 1, list, 3, 3 * 3, "", classed, "nextMassNr nextLinkNr massDeleted",                               \
        m_restore_numbers(row, argc, argv))                                                                            \
    ROW(threads, 1, list, 1, 1, "n", classed, "Nthreads", m_threads(row, argc, argv))

// The rows that only the signal classes (velk~, velk2D~, velk3D~) register, after the rest.
// "tap" and "drive" check their keys and axes themselves; "stepsPerSample" that its number is
// at least 1.
#define VELK_SIGNAL_MESSAGES(ROW)                                                                                      \
    ROW(tap, 1, list, 3, 4, "ns.n", classed, "Noutlet massesPos/massesSpeeds/massesForces/linksLenghts Id/No (axis)",  \
        m_tap(row, argc, argv))                                                                                        \
    ROW(untap, 1, list, 1, 1, "n", classed, "Noutlet", m_untap(row, argc, argv))                                       \
    ROW(drive, 1, list, 3, 4, "ns.n", classed, "Ninlet massesPos/massesForces Id/Nomass (axis)",                       \
        m_drive(row, argc, argv))                                                                                      \
    ROW(undrive, 1, list, 1, 1, "n", classed, "Ninlet", m_undrive(row, argc, argv))                                    \
    ROW(stepsPerSample, 1, list, 1, 1, "n", classed, "Nsteps", m_steps_per_sample(row, argc, argv))                    \
    ROW(bindingsL, 1, none, 0, 0, "", classed, nullptr, m_bindings_dumpl(row))

// What a reader without the object needs of a row: the selector, the lowest dimension whose
// class answers it, and its kind.
struct Row {
    const char *sel;
    int minN;
    Kind kind;
};

#define VELK_MESSAGE_ROW(sel, minN, kind, fewest, most, shape, syntax, usage, call) Row{#sel, minN, Kind::kind},
inline const Row rows[] = {VELK_MESSAGES(VELK_MESSAGE_ROW)};
inline const Row signalRows[] = {VELK_SIGNAL_MESSAGES(VELK_MESSAGE_ROW)};
#undef VELK_MESSAGE_ROW

// A row as the class of N axes reads it: what its arguments are, and how a wrong one is told.
struct Signature {
    const char *sel;
    int minN;
    Kind kind;
    int fewest, most;  // argument counts, or anyCount
    const char *shape;
    Syntax syntax;
    const char *usage;  // nullptr: the table reports no syntax
};

#define VELK_SIGNATURE_ROW(sel, minN, kind, fewest, most, shape, syntax, usage, call)                                  \
    Signature{#sel, minN, Kind::kind, fewest, most, shape, Syntax::syntax, usage},
template <int N>
inline const Signature signatures[] = {VELK_MESSAGES(VELK_SIGNATURE_ROW)};
template <int N>
inline const Signature signalSignatures[] = {VELK_SIGNAL_MESSAGES(VELK_SIGNATURE_ROW)};
#undef VELK_SIGNATURE_ROW

// The place of each row in the table of a signal class, by its selector's name:
// rowOf::forceX; the rows of every class come first, in the same places.
namespace rowOf {
#define VELK_MESSAGE_ROW(sel, minN, kind, fewest, most, shape, syntax, usage, call) sel,
enum : int { VELK_MESSAGES(VELK_MESSAGE_ROW) VELK_SIGNAL_MESSAGES(VELK_MESSAGE_ROW) count };
#undef VELK_MESSAGE_ROW
}  // namespace rowOf

}  // namespace velk::messages

#endif
