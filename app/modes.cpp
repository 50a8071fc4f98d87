// Operating modes: written with the modes work.
