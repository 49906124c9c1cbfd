-- The last dates of the law the client wrote by hand, as rows of the law's figures: the defaults
-- of the parameters form ("valori implicite", the settings file's year sections and the rates of
-- 2007-2009), the D112 layouts the program writes and checks, and the month opening's minimum
-- wage of the public units' compensation when the closing month has no parameters.

insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    -- the health contributions before 2009, which the defaults of a month of 2007-2008 take
    ('2007-01-01', 'procentcassangajat', 6.5, 'Legea 95/2006 art. 257: 6,5 % pana in iunie 2008'),
    ('2008-07-01', 'procentcassangajat', 5.5, 'Legea 95/2006 art. 257 (OUG 91/2008): 5,5 % din iulie 2008'),
    ('2007-01-01', 'procentcassangajator', 5.5, 'Legea 95/2006 art. 258: 5,5 % pana in noiembrie 2008'),
    ('2008-12-01', 'procentcassangajator', 5.2, 'OUG 226/2008: 5,2 % din decembrie 2008'),
    -- the defaults of the parameters form: the year section of app.ini they read
    ('2000-01-01', 'implicit_sectiune_ini', 2007, 'regula programului: valorile implicite ale lunilor de pana in 2007 din sectiunea [2007] a fisierului app.ini'),
    ('2008-01-01', 'implicit_sectiune_ini', 2008, 'regula programului: valorile implicite din 2008 din sectiunea [2008] a fisierului app.ini'),
    -- the months whose default minimum wage is the law's (`salminim`) rather than the file's
    ('2000-01-01', 'implicit_salminim_lege', 0, 'regula programului: salariul minim implicit din fisierul app.ini'),
    ('2007-01-01', 'implicit_salminim_lege', 1, 'regula programului: salariul minim implicit al legii in 2007-2009 (HG 1825/2006, HG 1507/2007, HG 1051/2008)'),
    ('2010-01-01', 'implicit_salminim_lege', 0, 'regula programului: salariul minim implicit din fisierul app.ini'),
    -- the default average wage and CAS rates (0: the file's), which the update script brings to the
    -- law's figures of the month afterwards in 2009-2017
    ('2000-01-01', 'implicit_salmediu', 0, 'regula programului: salariul mediu implicit din fisierul app.ini'),
    ('2009-02-01', 'implicit_salmediu', 1693, 'Legea 19/2009, bugetul asigurarilor sociale de stat pe 2009'),
    ('2010-01-01', 'implicit_salmediu', 1836, 'Legea 12/2010, bugetul asigurarilor sociale de stat pe 2010 (valoarea implicita si a lunilor de dupa 2010)'),
    ('2000-01-01', 'implicit_procentcasangajator', 0, 'regula programului: procentul implicit din fisierul app.ini'),
    ('2009-02-01', 'implicit_procentcasangajator', 20.8, 'Legea 19/2009'),
    ('2000-01-01', 'implicit_procentcasgrupa2', 0, 'regula programului: procentul implicit din fisierul app.ini'),
    ('2009-02-01', 'implicit_procentcasgrupa2', 25.8, 'Legea 19/2009'),
    ('2000-01-01', 'implicit_procentcasgrupa1', 0, 'regula programului: procentul implicit din fisierul app.ini'),
    ('2009-02-01', 'implicit_procentcasgrupa1', 30.8, 'Legea 19/2009'),
    ('2000-01-01', 'implicit_procentcasangajat', 0, 'regula programului: procentul implicit din fisierul app.ini'),
    ('2009-02-01', 'implicit_procentcasangajat', 10.5, 'Legea 19/2009'),
    -- the D112 layouts: none before 2011; from January 2014 the authority's layout of 2014
    -- (namespace v2, B_sal, section E), which this version does not write
    ('2000-01-01', 'd112_format', 0, 'declaratia 112 se depune din ianuarie 2011 (OMFP 1045/2010)'),
    ('2014-01-01', 'd112_format', 3, 'formatul declaratiei 112 din 2014 (OPANAF 3781/2013), pe care programul nu il scrie'),
    -- the minimum wage of the public units' compensation of a new month whose closing month has no
    -- parameters
    ('2008-10-01', 'salminim_compensare', 540, 'salariul minim brut din octombrie 2008 (HG 1051/2008), valoarea de inceput a programului')
on conflict (cod, de_la) do nothing;

select :schema.zv_cifre_lege_scrie();
