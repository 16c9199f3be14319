{
	"patcher": {
		"fileversion": 1,
		"appversion": {
			"major": 8,
			"minor": 5,
			"revision": 0,
			"architecture": "x64",
			"modernui": 1
		},
		"classnamespace": "box",
		"rect": [
			50.0,
			80.0,
			1540.0,
			1000.0
		],
		"bglocked": 0,
		"openinpresentation": 0,
		"default_fontsize": 12.0,
		"default_fontface": 0,
		"default_fontname": "Arial",
		"gridonopen": 1,
		"gridsize": [
			15.0,
			15.0
		],
		"gridsnaponopen": 1,
		"objectsnaponopen": 1,
		"statusbarvisible": 2,
		"toolbarvisible": 1,
		"boxanimatetime": 200,
		"description": "",
		"digest": "",
		"tags": "",
		"boxes": [
			{
				"box": {
					"maxclass": "comment",
					"text": "velk - point masses joined by spring-damper links, in 1-D",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						15.0,
						10.0,
						520,
						22.0
					],
					"id": "obj-1"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "[velk] holds a network of point masses joined by spring-damper links. Every bang moves the network on by one simulation step. You build the network with messages, drive it (push, place, pin, free or drag masses, bound the space, retune the links) and read its state back as messages: positions, speeds and forces of masses, link lengths, their means and spreads, or flat lists of positions. [velk], [velk2D] and [velk3D] differ only in the number of dimensions (X here).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						15.0,
						37.0,
						520,
						112.0
					],
					"linecount": 7,
					"id": "obj-2"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "1) build a string: two fixed masses (Id end) with three mobile ones (Id string) between them, joined by four links (Id spring), then halve the rest length of the links, so that the string is under tension:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						15.0,
						164.0,
						520,
						52.0
					],
					"linecount": 3,
					"id": "obj-3"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "reset, mass end 0 1 0, mass string 1 1 1, mass string 1 1 2, mass string 1 1 3, mass end 0 1 4, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						15.0,
						220.0,
						520.0,
						97.0
					],
					"varname": "build",
					"id": "obj-4",
					"linecount": 6
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "2) run it: one step per bang, then ask for the positions:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						15.0,
						332.0,
						520,
						22.0
					],
					"id": "obj-5"
				}
			},
			{
				"box": {
					"maxclass": "toggle",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						"int"
					],
					"parameter_enable": 0,
					"patching_rect": [
						15.0,
						358.0,
						24.0,
						24.0
					],
					"id": "obj-6"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= on/off",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						45.0,
						360.0,
						80,
						22.0
					],
					"id": "obj-7"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "metro 20",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						"bang"
					],
					"patching_rect": [
						15.0,
						388.0,
						72.0,
						22.0
					],
					"id": "obj-8"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "bang",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						135.0,
						388.0,
						44.0,
						22.0
					],
					"varname": "live",
					"id": "obj-9"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= one step",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						185.0,
						388.0,
						90,
						22.0
					],
					"id": "obj-10"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "3) pluck it, drive and tune it, ask:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						15.0,
						425.0,
						520,
						22.0
					],
					"id": "obj-11"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "forceX 2 0.2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						15.0,
						451.0,
						100.0,
						22.0
					],
					"varname": "live",
					"id": "obj-12"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "posX 2 2.5",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						275.0,
						451.0,
						86.0,
						22.0
					],
					"varname": "live",
					"id": "obj-13"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setFixed 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						15.0,
						481.0,
						86.0,
						22.0
					],
					"varname": "live",
					"id": "obj-14"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setMobile 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						275.0,
						481.0,
						93.0,
						22.0
					],
					"varname": "live",
					"id": "obj-15"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setK spring 0.05",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						15.0,
						511.0,
						128.0,
						22.0
					],
					"varname": "live",
					"id": "obj-16"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setK spring 0.2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						275.0,
						511.0,
						121.0,
						22.0
					],
					"varname": "live",
					"id": "obj-17"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "get massesPos 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						15.0,
						541.0,
						121.0,
						22.0
					],
					"varname": "live",
					"id": "obj-18"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "get massesSpeeds string",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						275.0,
						541.0,
						177.0,
						22.0
					],
					"varname": "live",
					"id": "obj-19"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "get linksLenghts",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						15.0,
						571.0,
						128.0,
						22.0
					],
					"varname": "live",
					"id": "obj-20"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "massesPosL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						275.0,
						571.0,
						86.0,
						22.0
					],
					"varname": "live",
					"id": "obj-21"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "infosL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						15.0,
						601.0,
						58.0,
						22.0
					],
					"varname": "live",
					"id": "obj-22"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "velk",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"patching_rect": [
						55.0,
						651.0,
						44.0,
						22.0
					],
					"varname": "live-object",
					"id": "obj-23"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= bang, reset, etc.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						109.0,
						651.0,
						150,
						22.0
					],
					"id": "obj-24"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "print velk-info",
					"numinlets": 1,
					"numoutlets": 0,
					"outlettype": [],
					"patching_rect": [
						55.0,
						713.0,
						121.0,
						22.0
					],
					"id": "obj-25"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "print velk-control",
					"numinlets": 1,
					"numoutlets": 0,
					"outlettype": [],
					"patching_rect": [
						295.0,
						713.0,
						142.0,
						22.0
					],
					"id": "obj-26"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "left outlet: infos on masses - the answers of get and the list outputs. Right outlet: control - Reset, and the descriptions of masses and links (Mass, Link, iLink, tLink, nLink, Mass deleted, Link deleted). The answers show in the Max window.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						15.0,
						743.0,
						520,
						67.0
					],
					"linecount": 4,
					"id": "obj-27"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Numbers: whole numbers are int atoms in Max, others float; the objects read both. A number naming a mass or link is truncated (2.7 means 2). Masses and links are numbered from 0 in creation order; a deleted number is not given out again until reset. No/Id: a number selects the one mass or link with that number, a symbol every one of that Id, in the order of their numbers. Creation arguments are ignored.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						15.0,
						820.0,
						520,
						97.0
					],
					"linecount": 6,
					"id": "obj-28"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "4) wrong messages: each one prints a report in the Max window and changes nothing:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						570.0,
						10.0,
						330,
						37.0
					],
					"linecount": 2,
					"id": "obj-29"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "mass a 1 1",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						570.0,
						53.0,
						86.0,
						22.0
					],
					"varname": "wrong-1",
					"id": "obj-30"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "mass : Id mobile mass X",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						580.0,
						77.0,
						330,
						22.0
					],
					"id": "obj-31",
					"varname": "wrong-1-report"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setK 99 0.5",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						570.0,
						109.0,
						93.0,
						22.0
					],
					"varname": "wrong-2",
					"id": "obj-32"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "velk - setK : Index not found",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						580.0,
						133.0,
						330,
						22.0
					],
					"id": "obj-33",
					"varname": "wrong-2-report"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "get foo",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						570.0,
						165.0,
						65.0,
						22.0
					],
					"varname": "wrong-3",
					"id": "obj-34"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "velk - get : Syntax error",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						580.0,
						189.0,
						330,
						22.0
					],
					"id": "obj-35",
					"varname": "wrong-3-report"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "forceX 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						570.0,
						221.0,
						72.0,
						22.0
					],
					"varname": "wrong-4",
					"id": "obj-36"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "velk - forceX Syntax : Id/Nomass value",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						580.0,
						245.0,
						330,
						22.0
					],
					"id": "obj-37",
					"varname": "wrong-4-report"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "deleteMass 1 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						570.0,
						277.0,
						114.0,
						22.0
					],
					"varname": "wrong-5",
					"id": "obj-38"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "velk - deleteMass Syntax : Nomass",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						580.0,
						301.0,
						330,
						22.0
					],
					"id": "obj-39",
					"varname": "wrong-5-report"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "How the model moves",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						570.0,
						345.0,
						330,
						22.0
					],
					"id": "obj-40"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "A mass is mobile (moved by forces, with inverse mass 1/M, or 1 when M is 0) or fixed. Each bang integrates positions with the position Verlet rule x <- 2x - x_prev + F/M, then clamps them to the axis limits. One bang is one unit of time: there is no time-step parameter.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						570.0,
						371.0,
						330,
						97.0
					],
					"linecount": 6,
					"id": "obj-41"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "The spring force is K * |l - L|^pow, with the sign of l - L, where l is the length and L the rest length. D1 damps the change of length from one step to the next, and D2 damps each end mass's own speed. A link acts only while its length lies in [Lmin, Lmax]. Forces set by forceX and the like act during the next step only, and are then cleared.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						570.0,
						472.0,
						330,
						127.0
					],
					"linecount": 8,
					"id": "obj-42"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Descriptions on the right outlet",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						570.0,
						611.0,
						330,
						22.0
					],
					"id": "obj-43"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Mass nr Id mobile M x - mobile is 1 or 0, M the value given at creation. Link nr Id mass1 mass2 K D1 [direction] [pow [Lmin [Lmax]]] - the direction (1 values, the weights the link uses per axis) only for tangential and normal links; the tail leaves out trailing defaults. The same layouts follow iLink, tLink and nLink (creation), Mass deleted and Link deleted (deletion).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						570.0,
						637.0,
						330,
						142.0
					],
					"linecount": 9,
					"id": "obj-44"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Answering the object from its own outlets",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						570.0,
						791.0,
						330,
						22.0
					],
					"id": "obj-45"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Every answer leaves the object while the message that caused it is still being handled, so a patch may send the object messages back from its outlets, even ones that create or delete masses and links, or reset. A mass or link is filed before its echo goes out, so a receiver of the echo can already select it.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						570.0,
						817.0,
						330,
						112.0
					],
					"linecount": 7,
					"id": "obj-46"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Reference: every message, each with an example (try them on the example's object):",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						10.0,
						560,
						37.0
					],
					"linecount": 2,
					"id": "obj-47"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "building:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						55.0,
						200,
						22.0
					],
					"id": "obj-48"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "mass extra 1 1 0",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						77.0,
						128.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-49"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "mass Id mobile M x - one mass, fixed when mobile is 0, else mobile (echo: Mass).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						77.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-50"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "link extra 1 3 0.1 0.01",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						118.0,
						177.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-51"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "link Id No/Id1 No/Id2 K D1 [pow [Lmin [Lmax]]] - a link between two numbered masses (Link), or one for every pair taken from two Ids (iLink).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						118.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-52"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "iLink cross end string 0.01 0",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						174.0,
						219.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-53"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "iLink Id Id1 Id2 K D1 [pow [Lmin [Lmax]]] - one link for every pair of masses of Id1 and Id2 (iLink).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						174.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-54"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "tLink along 0 2 0.1 0 1",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						230.0,
						177.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-55"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "tLink Id No/Id1 No/Id2 K D1 xa [pow [Lmin [Lmax]]] - tangential link, measuring and acting along the given direction only (tLink, or iLink for Ids).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						230.0,
						340,
						67.0
					],
					"linecount": 4,
					"id": "obj-56"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "nLink Id No/Id1 No/Id2 K D1 xa [pow [Lmin [Lmax]]] - normal link: only reports an error in 1-D (No normal Link in 1D).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						301.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-57"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "driving masses:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						365.0,
						200,
						22.0
					],
					"id": "obj-58"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "forceX 2 0.1",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						387.0,
						100.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-59"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "forceX No/Id value - sets the X force for the next step only (it overwrites).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						387.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-60"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "forceN 1 string 0.05",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						428.0,
						156.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-61"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "forceN axis No/Id value - the same, with an axis number (1 = X).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						428.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-62"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "posX 2 2.5",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						469.0,
						86.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-63"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "posX No/Id value - places the masses on X, at rest along it (within the limits).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						469.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-64"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "posN 1 2 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						510.0,
						86.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-65"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "posN axis No/Id value - the same, with an axis number.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						510.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-66"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "Xmin -10",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						551.0,
						72.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-67"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Xmin value - lower bound of X (default -1e+10), from the next step on, kept through reset.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						551.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-68"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "Xmax 10",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						592.0,
						65.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-69"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Xmax value - upper bound of X (default 1e+10).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						592.0,
						340,
						22.0
					],
					"id": "obj-70"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "Nmin 1 -10",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						620.0,
						86.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-71"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Nmin axis value - a lower bound, with an axis number.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						620.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-72"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "Nmax 1 10",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						661.0,
						79.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-73"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Nmax axis value - an upper bound, with an axis number.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						661.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-74"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setFixed 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						702.0,
						86.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-75"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "setFixed No/Id - pins the masses.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						702.0,
						340,
						22.0
					],
					"id": "obj-76"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setMobile 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						730.0,
						93.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-77"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "setMobile No/Id - frees them.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						730.0,
						340,
						22.0
					],
					"id": "obj-78"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setMassId 2 middle",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						758.0,
						142.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-79"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "setMassId No/Id NewId - moves the masses to another Id.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						758.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-80"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "tuning links:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						807.0,
						200,
						22.0
					],
					"id": "obj-81"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setK spring 0.2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						829.0,
						121.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-82"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "setK No/Id value - stiffness K.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						829.0,
						340,
						22.0
					],
					"id": "obj-83"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setD spring 0.01",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						857.0,
						128.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-84"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "setD No/Id value - length damping D1.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						857.0,
						340,
						22.0
					],
					"id": "obj-85"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setD2 spring 0.001",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						885.0,
						142.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-86"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "setD2 Id value - speed damping D2 (0 at creation), by Id only.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						885.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-87"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setL spring 0.5",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						926.0,
						121.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-88"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "setL No/Id value - rest length L.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						926.0,
						340,
						22.0
					],
					"id": "obj-89"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "setLinkId 0 left",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						954.0,
						128.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-90"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "setLinkId No/Id NewId - moves the links to another Id.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						954.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-91"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "queries:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						1003.0,
						200,
						22.0
					],
					"id": "obj-92"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "get massesPos 2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1025.0,
						121.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-93"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "get key [No/Id ...] - answers on the left outlet, one message per item: massesPos massesSpeeds massesForces (nr x), linksPos (nr and both ends), linksLenghts (nr length); get massesPos 3 answers massesPosNo 3 ..., get massesPos foo massesPosId foo ... The keys massesPosMean massesPosStd (and the same for massesSpeeds, massesForces, linksLenghts) answer once, under their own name.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1025.0,
						340,
						142.0
					],
					"linecount": 9,
					"id": "obj-94"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "list outputs:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						1179.0,
						200,
						22.0
					],
					"id": "obj-95"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "massesPosL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1201.0,
						86.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-96"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "massesPosL - all positions in one flat list, by mass number.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1201.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-97"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "massesPosXL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1242.0,
						93.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-98"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "massesPosXL - X of every mass.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1242.0,
						340,
						22.0
					],
					"id": "obj-99"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "massesForcesL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1270.0,
						107.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-100"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "massesForcesL - force applied by the last step, 1 values a mass. The list outputs refuse once a mass has been deleted, until reset.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1270.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-101"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "massesSpeedsL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1326.0,
						107.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-102"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "massesSpeedsL - speed of every mass, 1 values a mass.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1326.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-103"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "linksPosL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1367.0,
						79.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-104"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "linksPosL - both ends of every link, by link number.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1367.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-105"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "linksLenghtsL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1408.0,
						107.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-106"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "linksLenghtsL - length of every link, by link number.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1408.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-107"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "whole model:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						1457.0,
						200,
						22.0
					],
					"id": "obj-108"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "bang",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1479.0,
						44.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-109"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "bang - one simulation step: all links add their forces, then every mass moves. Prints nothing.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1479.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-110"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "infosL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1520.0,
						58.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-111"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "infosL - describes every mass (Mass ...), then every link (Link ...), on the right outlet.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1520.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-112"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "deleting:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						1569.0,
						200,
						22.0
					],
					"id": "obj-113"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "deleteLink 3",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1591.0,
						100.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-114"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "deleteLink link number - Link deleted and its description on the right outlet, then the link goes.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1591.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-115"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "deleteMass 4",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1647.0,
						100.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-116"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "deleteMass mass number - Link deleted for every attached link, then Mass deleted and its description.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1647.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-117"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "whole model:",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						930.0,
						1711.0,
						200,
						22.0
					],
					"id": "obj-118"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "save",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						1733.0,
						44.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-119"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "save - sends the whole model on the right outlet as restoreLimits, restoreMass, restoreLink and restoreNumbers messages, which rebuild it exactly in an empty object.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1733.0,
						340,
						67.0
					],
					"linecount": 4,
					"id": "obj-120"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "restoreLimits min max per axis - restores the limits (numbers as sent by save: plain, or x and 8 hex digits of the bits).",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1804.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-121"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "restoreMass nr Id mobile M pos pos2 speed force lastForce - restores one mass under its number.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1860.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-122"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "restoreLink nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1 dir2 - restores one link under its number.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1916.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-123"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "restoreNumbers nextMassNr nextLinkNr massDeleted - restores the numbering.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						1972.0,
						340,
						37.0
					],
					"linecount": 2,
					"id": "obj-124"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "reset",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						2013.0,
						51.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-125"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "reset - deletes everything; numbering restarts at 0, the axis limits are kept. Answers Reset on the right outlet.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						2013.0,
						340,
						52.0
					],
					"linecount": 3,
					"id": "obj-126"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "threads 1",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						930.0,
						2069.0,
						79.0,
						22.0
					],
					"varname": "reference",
					"id": "obj-127"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "threads n - how many threads step a big model (from about 16k links and masses): 0 automatic (one less than the cores, the default), 1 only Max's own, at most 64. The steps are the same, bit for bit, whatever n; kept through reset, not saved. Answers nothing.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						1170.0,
						2069.0,
						340,
						97.0
					],
					"linecount": 6,
					"id": "obj-128"
				}
			}
		],
		"lines": [
			{
				"patchline": {
					"source": [
						"obj-6",
						0
					],
					"destination": [
						"obj-8",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-4",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-8",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-9",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-12",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-13",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-14",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-15",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-16",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-17",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-18",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-19",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-20",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-21",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-22",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-23",
						0
					],
					"destination": [
						"obj-25",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-23",
						1
					],
					"destination": [
						"obj-26",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-30",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-32",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-34",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-36",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-38",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-49",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-51",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-53",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-55",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-59",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-61",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-63",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-65",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-67",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-69",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-71",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-73",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-75",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-77",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-79",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-82",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-84",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-86",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-88",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-90",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-93",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-96",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-98",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-100",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-102",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-104",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-106",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-109",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-111",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-114",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-116",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-119",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-125",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-127",
						0
					],
					"destination": [
						"obj-23",
						0
					]
				}
			}
		]
	}
}
