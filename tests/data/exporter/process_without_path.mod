MODULE module_1
    PERS tooldata tool1 := [TRUE, [[0, 0, 150], [1, 0, 0, 0]], [1.5, [0, 0, 60], [1, 0, 0, 0], 0, 0, 0]];
    PERS speeddata speed1 := [300, 500, 5000, 1000];
    PERS wobjdata wobj1 := [FALSE, TRUE, "", [[800, -200, 0], [1, 0, 0, 0]], [[0, 0, 0], [1, 0, 0, 0]]];
    PERS robtarget q1 := [[600, 0, 200], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]];

    PROC Pocket_1()
        movel q1, speed1, z10, tool1, \Wobj := wobj1;
    ENDPROC

    PROC Pocket_2()
        movel [[600, 20, 200], [0.5, 0.5, 0.5, 0.5], [0, -1, 0, 1], [9e+09, 9e+09, 9e+09, 9e+09, 9e+09, 9e+09]], speed1, z10, tool1, \Wobj := wobj1;
    ENDPROC

    PROC Pocket()
        Pocket_1;
        Pocket_2;
    ENDPROC

    PROC main()
        Pocket;
    ENDPROC
ENDMODULE

