# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up benchmark needs the windows (not in core-only builds).
if(TARGET mimecraft_app)
  mimecraft_add_bench(bench_startup mimecraft_app mimecraft_platform)
endif()
