#pragma once

// Beast hands header fields over as its own string type, which this makes std::string_view. Every file that includes
// Beast must agree on that type, or the parser code that they share is compiled two ways and one of them is used for
// both: include Beast through this header only, before any other Beast header.
#if defined(BOOST_BEAST_STRING_TYPE_HPP) && !defined(BOOST_BEAST_USE_STD_STRING_VIEW)
#error "A Beast header was included before base/beast.h"
#endif

#define BOOST_BEAST_USE_STD_STRING_VIEW
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
