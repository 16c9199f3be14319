// The model's headers compiled first in a translation unit, with the standard library only:
// flext cannot be found from here, none of the host's macros is defined, and no header of
// the model brings Pd's.
#if __has_include(<flext.h>) || __has_include(<flprefix.h>)
#error "flext is on the model's include path"
#endif
#if defined(FLEXT_SYS) || defined(FLEXT_INLINE) || defined(PD)
#error "the model is built with the host's definitions"
#endif

#include "model/model.h"

#ifdef __m_pd_h_
#error "the model includes Pd's header"
#endif

template class velk::Model<1>;
template class velk::Model<2>;
template class velk::Model<3>;
