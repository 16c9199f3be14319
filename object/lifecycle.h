// velk - creation and destruction of the object, reports, "bang", "reset" and "threads".
#ifndef VELK_OBJECT_LIFECYCLE_H
#define VELK_OBJECT_LIFECYCLE_H

namespace velk {

template <int N>
velkN<N>::velkN(int, t_atom *)  // creation arguments are accepted and ignored
{
    for (int i = 0; i < N; ++i) limits[i] = Bounds{-1e10f, 1e10f};
    AddInAnything("bang, reset, etc.");
    AddOutAnything("infos on masses");
    AddOutAnything("control");
}

template <int N>
velkN<N>::~velkN()
{
    model.clear();
}

template <int N>
void velkN<N>::report(const char *format, ...) const
{
#if FLEXT_SYS == FLEXT_SYS_PD
    char text[MAXPDSTRING];  // as long as Pd prints
#else
    char text[1000];
#endif
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
#if FLEXT_SYS == FLEXT_SYS_PD
    // attached to the object, so that "Find last error" leads to its box
    pd_error(const_cast<t_object *>(static_cast<const t_object *>(thisHdr())), "%s", text);
#else
    // the text as it is, never as a format: Max's object_error() formats what it is given
    object_error(const_cast<t_object *>(reinterpret_cast<const t_object *>(thisHdr())), "%s", text);
#endif
}

template <int N>
void velkN<N>::m_bang()
{
    model.step(limits);
}

// How many threads step a big model: 0 automatic, 1 only the host's; truncated, and more than
// the model takes are taken as its most. A negative number or not-a-number is no count of
// threads: reported with the syntax, and the setting stays. Helpers compute only while
// "bang" runs, which returns when they are done: to the patch the object stays one thread.
template <int N>
void velkN<N>::m_threads(int, const t_atom *argv)
{
    const float n = readNumber(argv[0]);
    if (!(n >= 0)) {
        reportSyntax("threads");
        return;
    }
    model.setThreads(n >= float(Model<N>::maxThreads) ? Model<N>::maxThreads : unsigned(n));
}

template <int N>
void velkN<N>::m_reset()
{
    model.clear();
    grabbing = false;
    ToOutAnything(1, out[selReset], 0, nullptr);
}

}  // namespace velk

#endif
