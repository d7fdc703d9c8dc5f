# Where an install puts things, relative to the prefix. The programs find their
# package from their own folder through these, so the tree can be moved as a whole.
include(GNUInstallDirs)
set(BIX2_INSTALL_GAMESDIR games CACHE STRING "Folder of the programs, relative to the prefix")
set(BIX2_INSTALL_PKGDATADIR ${CMAKE_INSTALL_DATADIR}/games/bix2 CACHE STRING
    "Folder of bix2.pak, relative to the prefix")
