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
// shape, syntax, usage, call). The shape asks of the argument at each position: 's' a
// symbol, 'n' a number, '.' anything. Counts, shapes and usages may depend on N, the number of
// axes of the class; a message whose count or shape does not fit is answered with the usage and
// never reaches its handler. The call runs with argc and argv, the message's atoms.
// deleteLink and deleteMass take a number only: a symbol meant as an Id would otherwise
// delete item 0. "get" checks its keys itself. "threads" checks that its number is not negative.
// "bang" takes any atoms and leaves them: Pd hands "bang 1" to every object as a plain bang,
// and the Max build does the same. The restore messages take each number in one atom or in
// three, the exact form of saving.h (their Ids in one), and read them themselves.
#define VELK_MESSAGES(ROW)                                                                                             \
    ROW("bang", 1, list, anyCount, anyCount, "", classed, nullptr, m_bang())                                           \
    ROW("reset", 1, none, 0, 0, "", classed, nullptr, m_reset())                                                       \
    ROW("forceX", 1, list, 2, 2, "", classed, "Id/Nomass value", m_force(argc, argv, 0, "forceX"))                     \
    ROW("posX", 1, list, 2, 2, "", classed, "Id/Nomass value", m_pos(argc, argv, 0, "posX"))                           \
    ROW("Xmax", 1, list, 1, 1, "", classed, "Value", m_limit(argc, argv, 0, 1, "Xmax"))                                \
    ROW("Xmin", 1, list, 1, 1, "", classed, "Value", m_limit(argc, argv, 0, 0, "Xmin"))                                \
    ROW("forceN", 1, list, 3, 3, "", classed, "N Id/Nomass value", m_forceN(argc, argv))                               \
    ROW("posN", 1, list, 3, 3, "", classed, "N Id/Nomass value", m_posN(argc, argv))                                   \
    ROW("Nmax", 1, list, 2, 2, "", classed, "N value", m_limitN(argc, argv, 1, "Nmax"))                                \
    ROW("Nmin", 1, list, 2, 2, "", classed, "N value", m_limitN(argc, argv, 0, "Nmin"))                                \
    ROW("massesPosL", 1, none, 0, 0, "", classed, nullptr, m_mass_dumpl())                                             \
    ROW("massesPosXL", 1, none, 0, 0, "", classed, nullptr, m_mass_dump_xl())                                          \
    ROW("forceY", 2, list, 2, 2, "", classed, "Id/Nomass value", m_force(argc, argv, 1, "forceY"))                     \
    ROW("posY", 2, list, 2, 2, "", classed, "Id/Nomass value", m_pos(argc, argv, 1, "posY"))                           \
    ROW("Ymax", 2, list, 1, 1, "", classed, "Value", m_limit(argc, argv, 1, 1, "Ymax"))                                \
    ROW("Ymin", 2, list, 1, 1, "", classed, "Value", m_limit(argc, argv, 1, 0, "Ymin"))                                \
    ROW("massesPosYL", 2, none, 0, 0, "", classed, nullptr, m_mass_dump_yl())                                          \
    ROW("grabMass", 2, list, 3, 3, "", bare, "X Y click", m_grab_mass(argc, argv))                                     \
    ROW("forceZ", 3, list, 2, 2, "", classed, "Id/Nomass value", m_force(argc, argv, 2, "forceZ"))                     \
    ROW("posZ", 3, list, 2, 2, "", classed, "Id/Nomass value", m_pos(argc, argv, 2, "posZ"))                           \
    ROW("Zmax", 3, list, 1, 1, "", classed, "Value", m_limit(argc, argv, 2, 1, "Zmax"))                                \
    ROW("Zmin", 3, list, 1, 1, "", classed, "Value", m_limit(argc, argv, 2, 0, "Zmin"))                                \
    ROW("massesPosZL", 3, none, 0, 0, "", classed, nullptr, m_mass_dump_zl())                                          \
    ROW("setMobile", 1, list, 1, 1, "", classed, "Id/Nomass", m_set_mobile(argc, argv, true, "setMobile"))             \
    ROW("setFixed", 1, list, 1, 1, "", classed, "Id/Nomass", m_set_mobile(argc, argv, false, "setFixed"))              \
    ROW("setMassId", 1, list, 2, 2, ".s", classed, "OldId/NoMass NewId", m_setMassId(argc, argv))                      \
    ROW("setLinkId", 1, list, 2, 2, ".s", classed, "OldId/NoLink NewId", m_setLinkId(argc, argv))                      \
    ROW("setK", 1, list, 2, 2, "", classed, "Id/NoLink Value", m_setK(argc, argv))                                     \
    ROW("setD", 1, list, 2, 2, "", classed, "Id/NoLink Value", m_setD(argc, argv))                                     \
    ROW("setL", 1, list, 2, 2, "", classed, "Id/NoLink Value", m_setL(argc, argv))                                     \
    ROW("setD2", 1, list, 2, 2, "", classed, "IdLink Value", m_setD2(argc, argv))                                      \
    ROW("mass", 1, list, N + 3, N + 3, "s", bare,                                                                      \
        perN<N>("Id mobile mass X", "Id mobile mass X Y", "Id mobile mass X Y Z"), m_mass(argc, argv))                 \
    ROW("link", 1, list, 5, 8, "s", classed, "Id No/Idmass1 No/Idmass2 K D1 (pow Lmin Lmax)", m_link(argc, argv))      \
    ROW("iLink", 1, list, 5, 8, "s", classed, "Id Idmass1 Idmass2 K D1 (pow Lmin Lmax)", m_ilink(argc, argv))          \
    ROW("tLink", 1, list, 5 + N, 8 + N, "s", classed,                                                                  \
        perN<N>("Id Nomass1 Nomass2 K D1 xa (pow Lmin Lmax)", "Id Nomass1 Nomass2 K D1 xa ya (pow Lmin Lmax)",         \
                "Id Nomass1 Nomass2 K D1 xa ya za (pow Lmin Lmax)"),                                                   \
        m_tlink(argc, argv))                                                                                           \
    ROW("nLink", 1, list, 5 + N, 8 + N, perN<N>("", "s", "s"), classed,                                                \
        perN<N>("Id No/Idmass1 No/Idmass2 K D1 xa (pow Lmin Lmax)",                                                    \
                "Id No/Idmass1 No/Idmass2 K D1 xa ya (pow Lmin Lmax)",                                                 \
                "Id No/Idmass1 No/Idmass2 K D1 xa ya za (pow Lmin Lmax)"),                                             \
        m_nlink(argc, argv))                                                                                           \
    ROW("get", 1, list, anyCount, anyCount, "", classed, nullptr, m_get(argc, argv))                                   \
    ROW("deleteLink", 1, list, 1, 1, "n", classed, "NtLink", m_delete_link(argc, argv))                                \
    ROW("deleteMass", 1, list, 1, 1, "n", classed, "Nomass", m_delete_mass(argc, argv))                                \
    ROW("infosL", 1, none, 0, 0, "", classed, nullptr, m_info_dumpl())                                                 \
    ROW("massesForcesL", 1, none, 0, 0, "", classed, nullptr, m_force_dumpl())                                         \
    ROW("massesSpeedsL", 1, none, 0, 0, "", classed, nullptr, m_speed_dumpl())                                         \
    ROW("linksPosL", 1, none, 0, 0, "", classed, nullptr, m_link_pos_dumpl())                                          \
    ROW("linksLenghtsL", 1, none, 0, 0, "", classed, nullptr, m_link_length_dumpl())                                   \
    ROW("save", 1, none, 0, 0, "", classed, nullptr, m_save())                                                         \
    ROW("restoreLimits", 1, list, 2 * N, 3 * 2 * N, "", classed,                                                       \
        perN<N>("Xmin Xmax", "Xmin Xmax Ymin Ymax", "Xmin Xmax Ymin Ymax Zmin Zmax"), m_restore_limits(argc, argv))    \
    ROW("restoreMass", 1, list, 4 + 5 * N, 3 * (3 + 5 * N) + 1, "", classed,                                           \
        perN<N>("nr Id mobile M pos(1) pos2(1) speed(1) force(1) lastForce(1)",                                        \
                "nr Id mobile M pos(2) pos2(2) speed(2) force(2) lastForce(2)",                                        \
                "nr Id mobile M pos(3) pos2(3) speed(3) force(3) lastForce(3)"),                                       \
        m_restore_mass(argc, argv))                                                                                    \
    ROW("restoreLink", 1, list, 19, 3 * 18 + 1, "", classed,                                                           \
        "nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1(3) dir2(3)", m_restore_link(argc, argv))       \
    ROW("restoreNumbers", 1, list, 3, 3 * 3, "", classed, "nextMassNr nextLinkNr massDeleted",                         \
        m_restore_numbers(argc, argv))                                                                                 \
    ROW("threads", 1, list, 1, 1, "n", classed, "Nthreads", m_threads(argc, argv))

// The rows that only the signal classes (velk~, velk2D~, velk3D~) register, after the rest.
// "tap" and "drive" check their keys and axes themselves; "stepsPerSample" that its number is
// at least 1.
#define VELK_SIGNAL_MESSAGES(ROW)                                                                                      \
    ROW("tap", 1, list, 3, 4, "ns.n", classed,                                                                         \
        "Noutlet massesPos/massesSpeeds/massesForces/linksLenghts Id/No (axis)", m_tap(argc, argv))                    \
    ROW("untap", 1, list, 1, 1, "n", classed, "Noutlet", m_untap(argc, argv))                                          \
    ROW("drive", 1, list, 3, 4, "ns.n", classed, "Ninlet massesPos/massesForces Id/Nomass (axis)",                     \
        m_drive(argc, argv))                                                                                           \
    ROW("undrive", 1, list, 1, 1, "n", classed, "Ninlet", m_undrive(argc, argv))                                       \
    ROW("stepsPerSample", 1, list, 1, 1, "n", classed, "Nsteps", m_steps_per_sample(argc, argv))                       \
    ROW("bindingsL", 1, none, 0, 0, "", classed, nullptr, m_bindings_dumpl())

// What a reader without the object needs of a row: the selector, the lowest dimension whose
// class answers it, and its kind.
struct Row {
    const char *sel;
    int minN;
    Kind kind;
};

#define VELK_MESSAGE_ROW(sel, minN, kind, fewest, most, shape, syntax, usage, call) Row{sel, minN, Kind::kind},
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
    Signature{sel, minN, Kind::kind, fewest, most, shape, Syntax::syntax, usage},
template <int N>
inline const Signature signatures[] = {VELK_MESSAGES(VELK_SIGNATURE_ROW)};
template <int N>
inline const Signature signalSignatures[] = {VELK_SIGNAL_MESSAGES(VELK_SIGNATURE_ROW)};
#undef VELK_SIGNATURE_ROW

}  // namespace velk::messages

#endif
